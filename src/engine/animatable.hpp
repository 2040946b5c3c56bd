#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

/// The properties a transition or a physics body may drive, in content units, degrees and 0..1.
enum class Property : std::uint8_t {
    x,
    y,
    xScale,
    yScale,
    rotation, ///< degrees, clockwise as drawn
    alpha,
    width,
    height,
    maskX, ///< offset of the object's mask
    maskY,
    filter, ///< the animatable parameter of the object's one filter (exposure, intensity, angle ...)
};
inline constexpr int kPropertyCount = 11;

/// Anything with named float properties: display objects implement it, so transitions and physics
/// bodies can hold a std::weak_ptr<Animatable> to them without knowing the display code.
/// A property the object does not have reads as 0 and ignores writes.
class Animatable
{
  public:
    virtual ~Animatable() = default;
    virtual float property(Property p) const = 0;
    virtual void setProperty(Property p, float value) = 0;
};

/// An Animatable made of getter and setter functions, for tweening a value that is no display object
/// (a channel volume, a counter). Hold it in a shared_ptr for as long as the tween should run.
class AnimatableProxy final : public Animatable
{
  public:
    using Getter = std::function<float()>;
    using Setter = std::function<void(float)>;

    /// Binds one property; others read 0 and ignore writes.
    AnimatableProxy& bind(Property p, Getter get, Setter set)
    {
        m_get[static_cast<int>(p)] = std::move(get);
        m_set[static_cast<int>(p)] = std::move(set);
        return *this;
    }
    float property(Property p) const override
    {
        const auto& get = m_get[static_cast<int>(p)];
        return get ? get() : 0.0f;
    }
    void setProperty(Property p, float value) override
    {
        if (const auto& set = m_set[static_cast<int>(p)])
            set(value);
    }

  private:
    Getter m_get[kPropertyCount];
    Setter m_set[kPropertyCount];
};

} // namespace engine
