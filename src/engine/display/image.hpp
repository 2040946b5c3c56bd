#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/displayObject.hpp"
#include "engine/display/filter.hpp"
#include "engine/display/texture.hpp"

namespace engine {

/// A picture drawn width x height (content units), placed on (x, y) by its anchors, tinted by `fill`,
/// with one optional filter. A picture that could not be loaded draws nothing but keeps its size.
class Image : public DisplayObject
{
  public:
    explicit Image(std::shared_ptr<Texture> texture);

    float width = 0;
    float height = 0;
    Filter filter;

    void setFilter(FilterKind kind);
    void setFilter(const Filter& value) { filter = value; }
    void removeFilter() { filter = Filter{}; }

    const std::shared_ptr<Texture>& texture() const { return m_texture; }

    Bounds localBounds() const override { return anchoredBox(width, height); }
    float property(Property p) const override;
    void setProperty(Property p, float value) override;

  protected:
    void draw(RenderContext& context, const Affine& toPixels, float alpha) override;
    void prepare(RenderContext& context) override;
    /// The part of the texture shown, in texture pixels; the whole texture for a plain image.
    virtual void sourceRect(float& u0, float& v0, float& u1, float& v1) const;
    void addLook(Look& look) const override;
    bool drawsContentAsLastFrame(float alpha) const override;

    std::shared_ptr<Texture> m_texture;
};

/// One frame of an image sheet: a rectangle of the sheet in content units of the sheet's 1x size.
struct SheetFrame
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

/// Cuts a sheet into frames: either a grid of frameWidth x frameHeight read left to right, top to
/// bottom (numFrames of them, 0 = as many as fit), or explicit frames.
struct SheetOptions
{
    float frameWidth = 0;
    float frameHeight = 0;
    int numFrames = 0;
    std::vector<SheetFrame> frames{}; ///< used when not empty
};

/// A picture cut into numbered frames (1-based, as sequences count them), shared by sprites.
class ImageSheet
{
  public:
    ImageSheet(std::shared_ptr<Texture> texture, const SheetOptions& options);

    int frameCount() const { return static_cast<int>(m_frames.size()); }
    /// Frame n (1-based); an empty frame when n is out of range.
    SheetFrame frame(int n) const;
    const std::shared_ptr<Texture>& texture() const { return m_texture; }

  private:
    std::shared_ptr<Texture> m_texture;
    std::vector<SheetFrame> m_frames;
};

enum class LoopDirection { forward, bounce };

/// A named animation of a sheet's frames: a run `start`..`start + count - 1`, or a list of frames.
struct SequenceData
{
    std::string name{};
    int start = 1;
    int count = 1;
    std::vector<int> frames{}; ///< used when not empty
    Millis time = 0;           ///< for the whole run; 0 = one frame per 1/60 s
    int loopCount = 0;         ///< runs before it stops; 0 = forever
    LoopDirection loopDirection = LoopDirection::forward;
};

/// What a sprite reports to its listener.
enum class SpritePhase { began, next, loop, ended };
struct SpriteEvent
{
    SpritePhase phase;
    std::shared_ptr<class Sprite> target;
};

/// An animated image: shows one frame of its sheet at a time, stepping through the current
/// sequence while playing. Its size is the size of its frames (width/height follow the frame).
/// Animation runs on frame time, scaled by timeScale.
class Sprite : public Image
{
  public:
    Sprite(std::shared_ptr<ImageSheet> sheet, std::vector<SequenceData> sequences);

    float timeScale = 1;

    /// Switches to a named sequence at its first frame (stopped); an unknown name changes nothing.
    void setSequence(const std::string& sequenceName);
    void play();
    void pause();
    /// Shows frame n (1-based, within the current sequence); a playing sprite plays on from there.
    void setFrame(int n);

    /// Current frame within the sequence (1-based).
    int frame() const { return m_frame; }
    /// Frame of the sheet being shown (1-based).
    int sheetFrame() const;
    int numFrames() const;
    const std::string& sequence() const;
    bool isPlaying() const { return m_playing; }

    /// Called on began (play from the start), next (each new frame), loop and ended.
    std::function<void(const SpriteEvent&)> onEvent;

    void advanceAnimations(Millis ms) override;
    bool isAnimated() const override { return m_playing; }

  protected:
    void sourceRect(float& u0, float& v0, float& u1, float& v1) const override;
    void addLook(Look& look) const override
    {
        Image::addLook(look);
        look.add(static_cast<int>(m_sequence));
        look.add(m_frame);
    }

  private:
    void emit(SpritePhase phase);
    /// Starts or stops the animation, telling the groups above whether anything under them animates.
    void setPlaying(bool playing);
    const SequenceData* current() const;
    void showFrame(int n);

    std::shared_ptr<ImageSheet> m_sheet;
    std::vector<SequenceData> m_sequences;
    std::size_t m_sequence = 0;
    int m_frame = 1;
    bool m_playing = false;
    Millis m_elapsed = 0; ///< within the sequence since it last started
    int m_loops = 0;
};

} // namespace engine
