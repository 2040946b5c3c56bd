/*
 * Wraps a Box2D world in World and Body handles, converting between the engine's units and degrees
 * and Box2D's metres and radians. World shares ownership of a WorldCore, to which each Body links
 * weakly, so a handle that outlives its world does nothing instead of reaching freed memory.
 * World::step passes moved objects to their bodies, runs fixed steps, writes the results back and
 * then delivers the contacts queued by the Box2D callbacks. Handlers therefore run outside
 * b2World::Step, where bodies may be created and destroyed.
 */
#include "engine/physics/world.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/log.hpp"

namespace engine::physics {

namespace {

// The same step in seconds for Box2D and in milliseconds for the accumulator; the two must change
// together.
constexpr float kStepSeconds = 1.0f / 60;
constexpr Millis kStepMillis = 1000.0 / 60;
constexpr int kMaxStepsPerFrame = 4; // after a long stall the world slows down rather than spiral
// Degrees per radian: multiply an angle coming from Box2D, divide one going in.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// Serves for velocities as well as positions, since both scale by the same factor.
b2Vec2 metres(float x, float y)
{
    return {x / kUnitsPerMetre, y / kUnitsPerMetre};
}

b2BodyType b2Type(BodyType type)
{
    switch (type) {
    case BodyType::staticBody:
        return b2_staticBody;
    case BodyType::kinematicBody:
        return b2_kinematicBody;
    case BodyType::dynamicBody:
        break;
    }
    return b2_dynamicBody;
}

/// A convex piece Box2D accepts: 3 to 8 points that stay apart after its welding, with some area.
bool acceptable(const std::vector<b2Vec2>& points)
{
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices)
        return false;
    float area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const b2Vec2& a = points[i];
        const b2Vec2& b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
        // Compares squares: 0.25 is half the slop squared, the distance within which Box2D welds
        // points together. Welding could leave fewer than three.
        if (b2DistanceSquared(a, b) < 0.25f * b2_linearSlop * b2_linearSlop)
            return false;
    }
    // The sum is twice the area, signed by winding, hence the halving and the absolute value.
    return std::abs(area) / 2 > 1e-5f;
}

} // namespace

namespace detail {

// Owns the b2World and listens to its contacts. The Body objects belong to their callers; here
// they are known only through weak pointers and the raw pointer in each b2Body's user data.
struct WorldCore final : b2ContactListener
{
    explicit WorldCore(Log& l) : log(l), world(b2Vec2(0, 9.8f)) { world.SetContactListener(this); }
    // Members declared after world are destroyed before it, so the world must lose its listener
    // first.
    ~WorldCore() override { world.SetContactListener(nullptr); }

    // Weak, so a queued contact neither keeps a body alive nor dangles if the body goes before
    // delivery.
    struct Pending
    {
        ContactPhase phase;
        std::weak_ptr<Body> a, b;
    };
    using Pair = std::pair<const Body*, const Body*>;

    // The raw pointer stays valid because ~Body destroys the b2Body before the Body's memory goes.
    static Body* owner(b2Fixture* fixture)
    {
        return reinterpret_cast<Body*>(fixture->GetBody()->GetUserData().pointer);
    }
    // Orders the two by address, so both orders of a pair share one count.
    static Pair pairOf(const Body* a, const Body* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

    // Box2D reports fixtures, while handlers hear of bodies. A body of three pieces landing on a
    // one-piece floor brings three calls, but only the first, which takes the count to 1, queues
    // an event.
    void BeginContact(b2Contact* contact) override
    {
        Body* a = owner(contact->GetFixtureA());
        Body* b = owner(contact->GetFixtureB());
        if (a && b && ++touching[pairOf(a, b)] == 1)
            pending.push_back({ContactPhase::began, a->weak_from_this(), b->weak_from_this()});
    }
    void EndContact(b2Contact* contact) override
    {
        // DestroyBody ends the body's contacts through this callback. They are ignored here, and
        // destroy() clears the counts itself, so removing a body sends no ended event.
        if (removing)
            return;
        Body* a = owner(contact->GetFixtureA());
        Body* b = owner(contact->GetFixtureB());
        if (!a || !b)
            return;
        auto it = touching.find(pairOf(a, b));
        if (it == touching.end())
            return;
        if (--it->second <= 0) {
            touching.erase(it);
            pending.push_back({ContactPhase::ended, a->weak_from_this(), b->weak_from_this()});
        }
    }

    // m_body is cleared first, so the handle already counts as dead while Box2D takes the body
    // apart.
    void destroy(Body& body)
    {
        auto* b = static_cast<b2Body*>(body.m_body);
        body.m_body = nullptr;
        removing = true;
        world.DestroyBody(b);
        removing = false;
        std::erase_if(touching, [&body](const auto& e) { return e.first.first == &body || e.first.second == &body; });
        // When called from ~Body, the weak pointer to it has already expired and cannot be matched
        // by address, hence the first test.
        std::erase_if(bodies, [&body](const auto& w) { return w.expired() || w.lock().get() == &body; });
    }

    // Once the world is gone m_body may still hold its old address, so the weak link is checked
    // before the pointer is used.
    static b2Body* b2(const Body& body)
    {
        return body.m_body && !body.m_world.expired() ? static_cast<b2Body*>(body.m_body) : nullptr;
    }

    /// Objects moved by other code since the last step carry their bodies with them.
    void pullAttached()
    {
        for (auto& weak : bodies) {
            auto body = weak.lock();
            if (!body || !body->m_body)
                continue;
            auto object = body->m_attached.lock();
            if (!object)
                continue;
            const float x = object->property(Property::x), y = object->property(Property::y);
            const float r = object->property(Property::rotation);
            // Compared exactly with what pushAttached last wrote: equal means nobody moved the
            // object, and the body keeps its own transform. Otherwise each step would undo a
            // setPosition made on the body.
            if (x != body->m_written.x || y != body->m_written.y || r != body->m_writtenRotation)
                b2(*body)->SetTransform(metres(x, y), r / kDegrees);
        }
    }
    void pushAttached()
    {
        for (auto& weak : bodies) {
            auto body = weak.lock();
            if (!body || !body->m_body)
                continue;
            auto object = body->m_attached.lock();
            if (!object)
                continue;
            const b2Vec2 p = b2(*body)->GetPosition();
            // Remembered before the object is written, so the next pullAttached can tell this
            // write from a move by other code.
            body->m_written = {p.x * kUnitsPerMetre, p.y * kUnitsPerMetre};
            body->m_writtenRotation = b2(*body)->GetAngle() * kDegrees;
            object->setProperty(Property::x, body->m_written.x);
            object->setProperty(Property::y, body->m_written.y);
            object->setProperty(Property::rotation, body->m_writtenRotation);
        }
    }

    void deliver()
    {
        // Taken out of the queue first, because a handler may change bodies and thereby queue new
        // contacts while this loop runs. Those wait for the next delivery.
        auto events = std::move(pending);
        pending.clear();
        for (const auto& e : events) {
            // The locks keep both bodies' memory valid through the event, even if a handler
            // releases them. live() is asked again before each later handler, since an earlier one
            // may have removed a body.
            BodyPtr a = e.a.lock(), b = e.b.lock();
            auto live = [&] { return a && b && a->isAlive() && b->isAlive(); };
            if (!live())
                continue;
            // Copies: a handler may replace itself.
            if (ContactHandler h = a->contactHandler())
                h(Contact{e.phase, a, b});
            // The second body gets the same event with the roles swapped, so each handler finds
            // its own body first.
            if (ContactHandler h = b->contactHandler(); h && live())
                h(Contact{e.phase, b, a});
            if (ContactHandler h = handler; h && live())
                h(Contact{e.phase, a, b});
        }
    }

    Log& log;
    b2World world;
    bool running = true;
    // True only during DestroyBody in destroy(); silences EndContact.
    bool removing = false;
    // Time received but not yet simulated, less than one step after an ordinary frame.
    Millis accumulated = 0;
    ContactHandler handler;
    std::vector<Pending> pending;
    std::map<Pair, int> touching; ///< touching fixture pairs per body pair
    std::vector<std::weak_ptr<Body>> bodies;
};

} // namespace detail

using detail::WorldCore;

Shape Shape::box(float width, float height, Vec2 centre, float angle)
{
    Shape s;
    s.kind = Kind::box;
    s.width = width;
    s.height = height;
    s.centre = centre;
    s.angle = angle;
    return s;
}

Shape Shape::circle(float radius, Vec2 centre)
{
    Shape s;
    s.kind = Kind::circle;
    s.radius = radius;
    s.centre = centre;
    return s;
}

// The points may form a concave polygon; createBody splits it into convex pieces.
Shape Shape::polygon(std::vector<Vec2> points)
{
    Shape s;
    s.kind = Kind::polygon;
    s.points = std::move(points);
    return s;
}

// ---- Body ----

namespace {

/// The Box2D body of a live handle, or null once it or its world is gone.
b2Body* live(const Body& body)
{
    return WorldCore::b2(body);
}

} // namespace

Body::~Body()
{
    remove();
}

// May be called repeatedly, and after the world is gone, when only the pointer is left to clear.
void Body::remove()
{
    auto core = m_world.lock();
    if (core && m_body)
        core->destroy(*this);
    m_body = nullptr;
}

bool Body::isAlive() const
{
    return m_body && !m_world.expired();
}

// A dead handle reports staticBody.
BodyType Body::type() const
{
    const b2Body* b = live(*this);
    if (!b || b->GetType() == b2_staticBody)
        return BodyType::staticBody;
    return b->GetType() == b2_kinematicBody ? BodyType::kinematicBody : BodyType::dynamicBody;
}

// Box2D drops the body's contacts when the type changes, so touching pairs queue an ended event,
// and began again if a later step finds them still touching.
void Body::setType(BodyType type)
{
    if (b2Body* b = live(*this))
        b->SetType(b2Type(type));
}

Vec2 Body::position() const
{
    const b2Body* b = live(*this);
    return b ? Vec2{b->GetPosition().x * kUnitsPerMetre, b->GetPosition().y * kUnitsPerMetre} : Vec2{};
}

float Body::rotation() const
{
    const b2Body* b = live(*this);
    return b ? b->GetAngle() * kDegrees : 0;
}

// An attached object follows at the next step that runs, unless it was itself moved in the
// meantime: then pullAttached puts the body back at the object's place.
void Body::setPosition(float x, float y)
{
    if (b2Body* b = live(*this))
        b->SetTransform(metres(x, y), b->GetAngle());
}

void Body::setRotation(float degrees)
{
    if (b2Body* b = live(*this))
        b->SetTransform(b->GetPosition(), degrees / kDegrees);
}

Vec2 Body::linearVelocity() const
{
    const b2Body* b = live(*this);
    return b ? Vec2{b->GetLinearVelocity().x * kUnitsPerMetre, b->GetLinearVelocity().y * kUnitsPerMetre} : Vec2{};
}

void Body::setLinearVelocity(float vx, float vy)
{
    if (b2Body* b = live(*this))
        b->SetLinearVelocity(metres(vx, vy));
}

float Body::angularVelocity() const
{
    const b2Body* b = live(*this);
    return b ? b->GetAngularVelocity() * kDegrees : 0;
}

void Body::setAngularVelocity(float degreesPerSecond)
{
    if (b2Body* b = live(*this))
        b->SetAngularVelocity(degreesPerSecond / kDegrees);
}

// Forces go to Box2D unscaled, in newtons, unlike positions and velocities. Box2D clears them
// after each step, so a lasting push must be applied again; true wakes a sleeping body.
void Body::applyForce(float fx, float fy)
{
    if (b2Body* b = live(*this))
        b->ApplyForceToCenter(b2Vec2(fx, fy), true);
}

// The point is a world position in the engine's units; off the centre of mass the force also turns
// the body.
void Body::applyForce(float fx, float fy, float px, float py)
{
    if (b2Body* b = live(*this))
        b->ApplyForce(b2Vec2(fx, fy), metres(px, py), true);
}

// Changes the velocity at once: an impulse of 4 on a mass of 2 adds 2 metres per second.
void Body::applyLinearImpulse(float ix, float iy)
{
    if (b2Body* b = live(*this))
        b->ApplyLinearImpulseToCenter(b2Vec2(ix, iy), true);
}

void Body::applyLinearImpulse(float ix, float iy, float px, float py)
{
    if (b2Body* b = live(*this))
        b->ApplyLinearImpulse(b2Vec2(ix, iy), metres(px, py), true);
}

void Body::applyTorque(float torque)
{
    if (b2Body* b = live(*this))
        b->ApplyTorque(torque, true);
}

float Body::mass() const
{
    const b2Body* b = live(*this);
    return b ? b->GetMass() : 0;
}

float Body::gravityScale() const
{
    const b2Body* b = live(*this);
    return b ? b->GetGravityScale() : 0;
}

void Body::setGravityScale(float scale)
{
    if (b2Body* b = live(*this)) {
        b->SetGravityScale(scale);
        // A sleeping body is not simulated and would not feel the new gravity until something else
        // woke it.
        b->SetAwake(true);
    }
}

bool Body::isBullet() const
{
    const b2Body* b = live(*this);
    return b && b->IsBullet();
}

void Body::setBullet(bool bullet)
{
    if (b2Body* b = live(*this))
        b->SetBullet(bullet);
}

bool Body::isFixedRotation() const
{
    const b2Body* b = live(*this);
    return b && b->IsFixedRotation();
}

void Body::setFixedRotation(bool fixed)
{
    if (b2Body* b = live(*this))
        b->SetFixedRotation(fixed);
}

// Reading one fixture is enough, as createBody and setSensor give them all the same flag.
bool Body::isSensor() const
{
    const b2Body* b = live(*this);
    return b && b->GetFixtureList() && b->GetFixtureList()->IsSensor();
}

void Body::setSensor(bool sensor)
{
    if (b2Body* b = live(*this))
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            f->SetSensor(sensor);
}

void Body::setFilter(std::uint16_t category, std::uint16_t mask)
{
    b2Body* b = live(*this);
    for (b2Fixture* f = b ? b->GetFixtureList() : nullptr; f; f = f->GetNext()) {
        // Starts from the current filter so that its group index survives.
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = category;
        filter.maskBits = mask;
        f->SetFilterData(filter);
    }
}

bool Body::isAwake() const
{
    const b2Body* b = live(*this);
    return b && b->IsAwake();
}

void Body::setAwake(bool awake)
{
    if (b2Body* b = live(*this))
        b->SetAwake(awake);
}

bool Body::isActive() const
{
    const b2Body* b = live(*this);
    return b && b->IsEnabled();
}

// Disabling ends the body's contacts in Box2D, so ended events are queued and go out after the
// next step that runs.
void Body::setActive(bool active)
{
    if (b2Body* b = live(*this))
        b->SetEnabled(active);
}

// The body jumps to the object's place and rotation. An expired pointer detaches it and leaves it
// where it is.
void Body::attach(std::weak_ptr<Animatable> object)
{
    m_attached = std::move(object);
    // Written as if just synced, so the object's own place counts only once it moves.
    if (auto o = m_attached.lock()) {
        m_written = {o->property(Property::x), o->property(Property::y)};
        m_writtenRotation = o->property(Property::rotation);
        setPosition(m_written.x, m_written.y);
        setRotation(m_writtenRotation);
    }
}

// ---- World ----

World::World(Log& log) : m_core(std::make_shared<WorldCore>(log)) {}

World::~World() = default;

// Shapes are converted before anything is created, so a refused body leaves no trace in the world.
// The returned pointer is the only owner: when its last copy goes, ~Body takes the body out of the
// simulation.
BodyPtr World::createBody(const BodyParams& params)
{
    WorldCore& core = *m_core;
    std::vector<b2PolygonShape> polygons;
    std::vector<b2CircleShape> circles;
    for (const Shape& shape : params.shapes) {
        switch (shape.kind) {
        case Shape::Kind::box:
            if (shape.width > 0 && shape.height > 0) {
                b2PolygonShape box;
                // SetAsBox takes half the width and height, hence the division by 2.
                box.SetAsBox(shape.width / 2 / kUnitsPerMetre, shape.height / 2 / kUnitsPerMetre,
                             metres(shape.centre.x, shape.centre.y), shape.angle / kDegrees);
                polygons.push_back(box);
            }
            break;
        case Shape::Kind::circle:
            if (shape.radius > 0) {
                b2CircleShape circle;
                circle.m_radius = shape.radius / kUnitsPerMetre;
                circle.m_p = metres(shape.centre.x, shape.centre.y);
                circles.push_back(circle);
            }
            break;
        case Shape::Kind::polygon:
            for (const auto& piece : convexPieces(shape.points)) {
                std::vector<b2Vec2> points;
                for (const Vec2& p : piece)
                    points.push_back(metres(p.x, p.y));
                if (!acceptable(points))
                    continue; // a sliver of the outline too thin to collide with
                b2PolygonShape polygon;
                polygon.Set(points.data(), static_cast<int32>(points.size()));
                polygons.push_back(polygon);
            }
            break;
        }
    }
    if (polygons.empty() && circles.empty()) {
        core.log.error("PHYSICS: Could not make a body" + (params.name.empty() ? "" : " for " + params.name) +
                       ": its shapes have no area");
        return nullptr;
    }

    b2BodyDef def;
    def.type = b2Type(params.type);
    def.position = metres(params.x, params.y);
    def.angle = params.rotation / kDegrees;
    def.gravityScale = params.gravityScale;
    def.bullet = params.isBullet;
    def.fixedRotation = params.isFixedRotation;
    auto body = std::make_shared<Body>(Body::Key{});
    // Must be set before CreateBody, which copies the definition; the contact callbacks find the
    // Body through it.
    def.userData.pointer = reinterpret_cast<uintptr_t>(body.get());
    b2Body* b = core.world.CreateBody(&def);
    // Each piece becomes a fixture with the same material and filter. Box2D clones the shape, so
    // the local vectors may go afterwards.
    auto fixture = [&](const b2Shape& shape) {
        b2FixtureDef f;
        f.shape = &shape;
        f.density = params.density;
        f.friction = params.friction;
        f.restitution = params.bounce;
        f.isSensor = params.isSensor;
        f.filter.categoryBits = params.category;
        f.filter.maskBits = params.mask;
        b->CreateFixture(&f);
    };
    for (const auto& p : polygons)
        fixture(p);
    for (const auto& c : circles)
        fixture(c);

    body->m_world = m_core;
    body->m_body = b;
    body->m_name = params.name;
    core.bodies.push_back(body);
    // Comes after m_body and m_world are set, since attach moves the body through live(). The
    // object's place then replaces params.x and params.y.
    if (!params.attached.expired())
        body->attach(params.attached);
    return body;
}

// In metres per second squared, not scaled to the engine's units.
void World::setGravity(float gx, float gy)
{
    m_core->world.SetGravity(b2Vec2(gx, gy));
}

Vec2 World::gravity() const
{
    const b2Vec2 g = m_core->world.GetGravity();
    return {g.x, g.y};
}

void World::start()
{
    m_core->running = true;
}

// step() returns before adding time while paused, so resuming has nothing to catch up.
void World::pause()
{
    m_core->running = false;
}

bool World::isRunning() const
{
    return m_core->running;
}

// Frames of 20 ms run one step each and carry 3.3 ms over, so the fifth runs two: 100 ms make six
// steps.
void World::step(Millis ms)
{
    WorldCore& core = *m_core;
    if (!core.running)
        return;
    core.accumulated += ms;
    int steps = 0;
    core.pullAttached();
    const bool empty = core.world.GetBodyCount() == 0; // nothing moves or touches: the step is skipped
    // The small margin keeps rounding from delaying a step that is due.
    while (core.accumulated + 1e-6 >= kStepMillis && steps < kMaxStepsPerFrame) {
        if (!empty)
            core.world.Step(kStepSeconds, 8, 3);
        core.accumulated -= kStepMillis;
        ++steps;
    }
    // After a 100 ms frame four steps leave 33.3 ms, more than a step, and the rest is dropped.
    // After 80 ms the 13.3 ms left are kept.
    if (steps == kMaxStepsPerFrame && core.accumulated > kStepMillis)
        core.accumulated = 0;
    // The margin above can leave the remainder slightly below zero.
    if (core.accumulated < 0)
        core.accumulated = 0;
    if (steps == 0)
        return;
    // Written back before delivery, so handlers see attached objects where the step left them.
    core.pushAttached();
    core.deliver();
}

// Called for each event after the handlers of the two bodies.
void World::setContactHandler(ContactHandler handler)
{
    m_core->handler = std::move(handler);
}

std::size_t World::bodyCount() const
{
    return static_cast<std::size_t>(m_core->world.GetBodyCount());
}

} // namespace engine::physics
