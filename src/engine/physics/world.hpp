#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animatable.hpp"
#include "engine/time.hpp"

namespace engine {
class Log;
}

namespace engine::physics {

namespace detail {
struct WorldCore;
}

/// Box2D works in metres; the game in content units.
inline constexpr float kUnitsPerMetre = 30.0f;

struct Vec2
{
    float x = 0;
    float y = 0;
};

enum class BodyType : std::uint8_t { dynamicBody, staticBody, kinematicBody };

/// One piece of a body's shape, in content units relative to the body's origin.
struct Shape
{
    enum class Kind : std::uint8_t { box, circle, polygon };
    Kind kind = Kind::box;
    float width = 0, height = 0; ///< box
    float radius = 0;            ///< circle
    Vec2 centre{};               ///< box and circle
    float angle = 0;             ///< box, degrees
    std::vector<Vec2> points{};  ///< polygon: convex, 3 to 8 points (more are split by the world)

    static Shape box(float width, float height, Vec2 centre = {}, float angle = 0);
    static Shape circle(float radius, Vec2 centre = {});
    /// Any simple polygon, such as a traced outline; the world splits it into convex pieces.
    static Shape polygon(std::vector<Vec2> points);
};

/// A body as the game describes it. Aggregate with the usual defaults (density 1, friction 0.3, bounce 0.2).
struct BodyParams
{
    BodyType type = BodyType::dynamicBody;
    float x = 0, y = 0;          ///< content units
    float rotation = 0;          ///< degrees
    std::vector<Shape> shapes{}; ///< at least one; each becomes a fixture
    float density = 1.0f;        ///< per square metre
    float friction = 0.3f;
    float bounce = 0.2f;
    bool isSensor = false;
    std::uint16_t category = 0x0001; ///< collision category bits
    std::uint16_t mask = 0xFFFF;     ///< categories it collides with
    float gravityScale = 1.0f;
    bool isBullet = false; ///< continuous collision against other moving bodies
    bool isFixedRotation = false;
    std::string name{}; ///< what the game marks it with ("ball", "wallB", "deadzone1")
    /// The display object it moves: after each step it gets x, y and rotation; when the object was
    /// moved by other code (a tween, a touch handler) since, the body is put there before the next step.
    std::weak_ptr<Animatable> attached{};
};

class Body;
class World;
using BodyPtr = std::shared_ptr<Body>;

enum class ContactPhase : std::uint8_t { began, ended };

/// One change of touch between two bodies, delivered after the step. A body pair touching through several
/// fixtures (an outline split into pieces) counts once: began when the first piece touches, ended when the
/// last lets go.
struct Contact
{
    ContactPhase phase = ContactPhase::began;
    BodyPtr self{}; ///< the body whose handler runs (for the world's handler: the first body)
    BodyPtr other{};
};
using ContactHandler = std::function<void(const Contact&)>;

/// A body in the world. RAII: the last BodyPtr going away (or remove()) destroys the Box2D body. The
/// world may go first; the body is then inert. Positions in content units, angles in degrees, velocities
/// in units per second, forces in newtons. Safe to call from contact handlers (they run after the step).
class Body : public std::enable_shared_from_this<Body>
{
    class Key
    {
        friend class World;
        Key() = default;
    };

  public:
    explicit Body(Key) {}
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    /// Takes the body out of the world now; later calls do nothing. Touching bodies get no ended contact.
    void remove();
    bool isAlive() const;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    /// A number the game may keep with the body (a health, an index); 0 by default.
    long tag = 0;

    BodyType type() const;
    void setType(BodyType type);

    Vec2 position() const;
    float x() const { return position().x; }
    float y() const { return position().y; }
    float rotation() const;
    void setPosition(float x, float y);
    void setRotation(float degrees);

    Vec2 linearVelocity() const;
    void setLinearVelocity(float vx, float vy);
    float angularVelocity() const; ///< degrees per second
    void setAngularVelocity(float degreesPerSecond);

    /// A force for the next step, at a point in content units (the centre of mass when omitted).
    void applyForce(float fx, float fy);
    void applyForce(float fx, float fy, float px, float py);
    void applyLinearImpulse(float ix, float iy);
    void applyLinearImpulse(float ix, float iy, float px, float py);
    void applyTorque(float torque);

    float mass() const; ///< kilograms
    float gravityScale() const;
    void setGravityScale(float scale);
    bool isBullet() const;
    void setBullet(bool bullet);
    bool isFixedRotation() const;
    void setFixedRotation(bool fixed);
    bool isSensor() const;
    void setSensor(bool sensor); ///< every fixture
    void setFilter(std::uint16_t category, std::uint16_t mask);
    bool isAwake() const;
    void setAwake(bool awake);
    /// An inactive body takes no part in the simulation (isBodyActive of the platform).
    bool isActive() const;
    void setActive(bool active);

    void attach(std::weak_ptr<Animatable> object);
    /// Runs for every contact of this body, after the world's step. The body comes as Contact::self: a
    /// handler that captured its own BodyPtr would keep the body alive for good.
    void setContactHandler(ContactHandler handler) { m_handler = std::move(handler); }
    const ContactHandler& contactHandler() const { return m_handler; }

  private:
    friend struct detail::WorldCore;
    friend class World;

    std::weak_ptr<detail::WorldCore> m_world;
    void* m_body = nullptr; ///< the b2Body, never handed out
    std::string m_name;
    ContactHandler m_handler;
    std::weak_ptr<Animatable> m_attached;
    Vec2 m_written; ///< what the last sync wrote to the attached object
    float m_writtenRotation = 0;
    bool m_hasWritten = false;
};

/// The physics world: owns the b2World, steps it at 60 Hz on the frame clock, queues contacts during the
/// step and delivers them after it (Box2D forbids changing bodies inside its callbacks).
class World
{
  public:
    explicit World(Log& log);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// A new body; nullptr and a "PHYSICS:" line when the params make no valid shape.
    BodyPtr createBody(const BodyParams& params);

    /// Gravity in metres per second squared (the platform's default is (0, 9.8), downwards).
    void setGravity(float gx, float gy);
    Vec2 gravity() const;

    /// A paused world keeps its bodies where they are; start() continues it.
    void start();
    void pause();
    bool isRunning() const;

    /// Advances the simulation by ms of frame time (in whole 1/60 s steps), then syncs attached objects
    /// and delivers the contacts of those steps: each body's handler, then the world's.
    void step(Millis ms);
    /// The world-wide handler (the platform's global collision listener).
    void setContactHandler(ContactHandler handler);

    std::size_t bodyCount() const;

  private:
    std::shared_ptr<detail::WorldCore> m_core;
};

/// Traces the outline of the opaque pixels of an RGBA image (alpha above alphaThreshold), skipping
/// coarseness pixels between points: the vertices of the largest outline, in pixels relative to the image's
/// centre, ready for Shape::polygon after scaling to content units. Empty for a fully transparent image.
std::vector<Vec2> traceOutline(const std::uint8_t* rgba, int width, int height, int coarseness,
                               std::uint8_t alphaThreshold = 0);

/// Splits a simple polygon (either winding) into convex pieces of at most 8 points.
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& polygon);

} // namespace engine::physics

namespace engine {
class ImageSheet;
}

namespace engine::physics {

/// The outline of frame n (1-based) of a sheet, traced as traceOutline does, in content units relative to the
/// frame's centre: the collision shape of a sprite drawn from that frame. Empty when the pixels cannot be read.
std::vector<Vec2> traceOutline(const ImageSheet& sheet, int frame, int coarseness);

} // namespace engine::physics
