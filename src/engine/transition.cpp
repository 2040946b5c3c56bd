/*
 * Animates properties of objects over time on the frame clock. Creating a tween stores its
 * channels and parameters in a shared state, and each update then moves it and runs its callbacks.
 * Objects are held weakly, so a tween ends quietly once its target is gone. Ended tweens stay in
 * the list until the end of the next update, which keeps the list from shrinking while it is
 * walked.
 */
#include "engine/transition.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::detail {

struct TweenState
{
    struct Channel
    {
        Property property;
        float value; ///< as given in the params
        float from = 0;
        float to = 0;
    };
    enum class Stage : std::uint8_t { waiting, running, ended };

    std::weak_ptr<TweenList> list;
    std::weak_ptr<Animatable> target;
    TweenParams params;
    std::vector<Channel> channels;
    Millis begin = 0; ///< moment the delay ends (moved on by pauses)
    Millis pausedAt = 0;
    // Repeats already announced through onRepeat, compared with the iterations done to find those
    // still owed.
    int repeatsReported = 0;
    Stage stage = Stage::waiting;
    bool fromMode = false; ///< from(): the ends were fixed at creation
    bool paused = false;
};

struct TweenList
{
    explicit TweenList(FrameClock& c) : clock(c) {}
    FrameClock& clock;
    std::vector<std::shared_ptr<TweenState>> tweens;
    std::size_t active = 0;
};

} // namespace engine::detail

namespace engine {

using detail::TweenList;
using detail::TweenState;
using Stage = TweenState::Stage;

namespace {

bool forever(const TweenParams& p)
{
    return p.iterations < 1;
}

/// Ends a tween; its callbacks are dropped so captured objects go at once. Returns the params so the
/// caller may still run one of them.
TweenParams endTween(TweenState& s)
{
    // Marked ended before any callback can run, so a callback that cancels the same tween finds
    // nothing left to do.
    s.stage = Stage::ended;
    if (auto list = s.list.lock(); list && list->active > 0)
        --list->active;
    TweenParams params = std::move(s.params);
    s.params = TweenParams{};
    return params;
}

// With the property at 100 and a value of 50, the tween goes to 150 when delta is set and to 50
// otherwise.
void readEnds(TweenState& s, const Animatable& object)
{
    for (auto& c : s.channels) {
        c.from = object.property(c.property);
        c.to = s.params.delta ? c.from + c.value : c.value;
    }
}

void apply(TweenState& s, Animatable& object, float share)
{
    for (const auto& c : s.channels)
        object.setProperty(c.property, c.from + (c.to - c.from) * share);
}

std::vector<TweenState::Channel> channelsOf(const TweenParams& p)
{
    std::vector<TweenState::Channel> channels;
    // The order must match the Property values, since the index is cast to one; the assertion
    // checks only the count.
    const std::optional<float>* values[] = {&p.x,     &p.y,      &p.xScale, &p.yScale, &p.rotation, &p.alpha,
                                            &p.width, &p.height, &p.maskX,  &p.maskY,  &p.filter};
    static_assert(std::size(values) == kPropertyCount);
    for (int i = 0; i < kPropertyCount; ++i)
        if (*values[i])
            channels.push_back({static_cast<Property>(i), **values[i]});
    return channels;
}

/// Moves one tween to the moment now and runs its callbacks.
void step(const std::shared_ptr<TweenState>& s, Millis now)
{
    if (s->stage == Stage::ended || s->paused)
        return;
    auto object = s->target.lock();
    if (!object) {
        endTween(*s); // the object is gone: end quietly
        return;
    }
    const Millis t = now - s->begin;
    if (t < 0)
        return;
    if (s->stage == Stage::waiting) {
        s->stage = Stage::running;
        // Read when the delay ends, not at creation, so the tween starts from wherever the object
        // is by then.
        if (!s->fromMode)
            readEnds(*s, *object);
        if (s->params.onStart) {
            auto onStart = s->params.onStart; // it may cancel this tween, which drops params
            onStart();
            if (s->stage != Stage::running || s->paused)
                return;
            object = s->target.lock();
            if (!object) {
                endTween(*s);
                return;
            }
        }
    }
    const TweenParams& p = s->params;
    const Millis length = p.time;
    // A length of zero counts as endless iterations done, which takes a finite tween straight to
    // its end.
    double iterationsDone = length > 0 ? std::floor(t / length) : INFINITY;
    // With a time of 200 and 3 iterations, t = 450 gives 2 done and a share of 0.25, while t = 600
    // gives 3 and completes.
    if (!forever(p) && iterationsDone >= p.iterations) {
        apply(*s, *object, ease(p.easing, 1));
        // The parameters are moved out first, so onComplete runs on a tween that has already ended
        // and may start another.
        TweenParams done = endTween(*s);
        if (done.onComplete)
            done.onComplete();
        return;
    }
    if (!std::isfinite(iterationsDone))
        iterationsDone = s->repeatsReported + 1; // a forever tween of no length repeats once a frame
    const float share = length > 0 ? static_cast<float>((t - iterationsDone * length) / length) : 1.0f;
    apply(*s, *object, ease(p.easing, share));
    // A long frame can cover several iterations, and each is reported in turn. The stage is
    // checked every time because onRepeat may end the tween.
    while (s->stage == Stage::running && s->repeatsReported < iterationsDone) {
        ++s->repeatsReported;
        if (s->params.onRepeat) {
            auto onRepeat = s->params.onRepeat;
            onRepeat();
        }
    }
}

} // namespace

// Leaves the object's properties as they are. onCancel runs from the moved-out parameters, after
// the tween has ended.
void Transition::cancel()
{
    if (!m_state || m_state->stage == Stage::ended)
        return;
    TweenParams params = endTween(*m_state);
    if (params.onCancel)
        params.onCancel();
}

// Ends the tween like cancel(), but without running onCancel.
void Transition::discard()
{
    if (m_state && m_state->stage != Stage::ended)
        endTween(*m_state);
}

// Puts the object at its final values without running any callback.
void Transition::skipToEnd()
{
    if (!m_state || m_state->stage == Stage::ended)
        return;
    if (auto object = m_state->target.lock()) {
        // A tween still in its delay has no ends yet, so they are read before the final values are
        // applied.
        if (m_state->stage == Stage::waiting && !m_state->fromMode)
            readEnds(*m_state, *object);
        apply(*m_state, *object, ease(m_state->params.easing, 1));
    }
    endTween(*m_state);
}

bool Transition::pause()
{
    if (!m_state || m_state->stage == Stage::ended || m_state->paused)
        return false;
    auto list = m_state->list.lock();
    if (!list)
        return false;
    m_state->paused = true;
    m_state->pausedAt = list->clock.now();
    return true;
}

bool Transition::resume()
{
    if (!m_state || m_state->stage == Stage::ended || !m_state->paused)
        return false;
    auto list = m_state->list.lock();
    if (!list)
        return false;
    m_state->paused = false;
    // Shifting the start by the pause keeps the progress: paused at 300 and resumed at 500, begin
    // moves on by 200. The same holds for a pause during the delay.
    m_state->begin += list->clock.now() - m_state->pausedAt;
    return true;
}

bool Transition::isPaused() const
{
    return m_state && m_state->stage != Stage::ended && m_state->paused;
}

bool Transition::isActive() const
{
    return m_state && m_state->stage != Stage::ended && !m_state->list.expired();
}

Transitions::Transitions(FrameClock& clock) : m_list(std::make_shared<TweenList>(clock)) {}

// Tweens are ended without onCancel here; handles that live on then read as inactive.
Transitions::~Transitions()
{
    for (auto& s : m_list->tweens)
        if (s->stage != Stage::ended)
            endTween(*s);
}

Transition Transitions::to(std::weak_ptr<Animatable> target, TweenParams params)
{
    auto s = std::make_shared<TweenState>();
    s->list = m_list;
    s->target = std::move(target);
    s->channels = channelsOf(params);
    s->params = std::move(params);
    // A negative delay counts as none. Nothing moves until the next update in any case.
    s->begin = m_list->clock.now() + std::max<Millis>(0, s->params.delay);
    m_list->tweens.push_back(s);
    ++m_list->active;
    return Transition(s);
}

Transition Transitions::from(std::weak_ptr<Animatable> target, TweenParams params)
{
    Transition handle = to(std::move(target), std::move(params));
    TweenState& s = *handle.m_state;
    s.fromMode = true;
    if (auto object = s.target.lock()) {
        // The object's present value becomes the end: at 100 with a value of 20, it runs from 20
        // to 100, or from 120 to 100 with delta.
        for (auto& c : s.channels) {
            c.to = object->property(c.property);
            c.from = s.params.delta ? c.to + c.value : c.value;
        }
        // Applied at once, so the object already shows its starting values during the delay.
        apply(s, *object, 0);
    }
    return handle;
}

void Transitions::update()
{
    const Millis now = m_list->clock.now();
    auto& tweens = m_list->tweens;
    // Tweens started by callbacks during this pass are appended and first move on the next update.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, since a callback that starts a tween may make the vector
        // reallocate.
        std::shared_ptr<TweenState> s = tweens[i];
        step(s, now);
    }
    std::erase_if(tweens, [](const auto& s) { return s->stage == Stage::ended; });
}

void Transitions::cancelAll()
{
    auto tweens = m_list->tweens; // cancel callbacks may start new tweens
    for (auto& s : tweens)
        Transition(s).cancel();
}

std::size_t Transitions::activeCount() const
{
    // Waiting and paused tweens count too; ended ones are left out even before update() removes
    // them from the list.
    return m_list->active;
}

} // namespace engine
