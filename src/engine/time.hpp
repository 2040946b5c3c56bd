#pragma once

#include <cstdint>

namespace engine {

/// Milliseconds of the frame clock, as a double so 60 fps frames (16.67 ms) add up exactly enough.
using Millis = double;
/// Whole seconds since the epoch (1970-01-01 00:00 UTC), what the game calls a moment.
using Seconds = std::int64_t;

/// The one frame clock: timers, transitions, sprites, audio and physics read it.
/// The frame loop moves it by the frame's length through Timers::advanceTo (which stops at each due
/// timer's moment on the way); tests and the headless mode do the same by hand.
/// It never goes back: set() to an earlier moment is ignored.
class FrameClock
{
  public:
    Millis now() const { return m_now; }
    void advance(Millis ms)
    {
        if (ms > 0)
            m_now += ms;
    }
    void set(Millis ms)
    {
        if (ms > m_now)
            m_now = ms;
    }

  private:
    Millis m_now = 0;
};

/// A calendar time, local or UTC, as the game reads it.
struct CalendarTime
{
    int year = 1970;
    int month = 1;   ///< 1..12
    int day = 1;     ///< 1..31
    int hour = 0;    ///< 0..23
    int minute = 0;  ///< 0..59
    int second = 0;  ///< 0..60
    int weekday = 5; ///< 1 = Sunday ... 7 = Saturday (1970-01-01 was a Thursday)
    int yearDay = 1; ///< 1..366
};

/// Days since 1970-01-01 of a proleptic Gregorian date, and back; no time zones involved.
std::int64_t daysFromCivil(int year, int month, int day);
CalendarTime civilFromSeconds(Seconds utcSeconds);
Seconds secondsFromCivil(const CalendarTime& t); ///< reads year..second only

/// The system clock in whole seconds, with local-time conversion for the schedule and the
/// notifications. Injected into the engine: the real one reads the system, tests use FakeWallClock.
class WallClock
{
  public:
    virtual ~WallClock() = default;

    virtual Seconds now() const = 0;
    /// Local calendar time of a moment (time zone and daylight saving of the machine, or the fake's offset).
    virtual CalendarTime local(Seconds moment) const = 0;
    /// The moment of a local calendar time (fields beyond year..second are ignored).
    virtual Seconds fromLocal(const CalendarTime& t) const = 0;

    CalendarTime utc(Seconds moment) const { return civilFromSeconds(moment); }
    int weekday() const { return local(now()).weekday; }
    int localHour() const { return local(now()).hour; }
};

/// Reads time() and the C library's local time (localtime_r / mktime).
class SystemWallClock final : public WallClock
{
  public:
    Seconds now() const override;
    CalendarTime local(Seconds moment) const override;
    Seconds fromLocal(const CalendarTime& t) const override;
};

/// A wall clock that stands still until a test or the autoplay bot moves it. Local time is UTC plus a
/// fixed offset (no daylight saving), so "10:00 on a Tuesday" means the same everywhere.
class FakeWallClock final : public WallClock
{
  public:
    explicit FakeWallClock(Seconds start = 1704189600) : m_now(start) {} ///< Tuesday 2024-01-02 10:00 UTC

    Seconds now() const override { return m_now; }
    CalendarTime local(Seconds moment) const override { return civilFromSeconds(moment + m_offset); }
    Seconds fromLocal(const CalendarTime& t) const override { return secondsFromCivil(t) - m_offset; }

    void set(Seconds moment) { m_now = moment; }
    void advance(Seconds seconds) { m_now += seconds; }
    /// Moves the clock to a local calendar time, e.g. {.year = 2024, .month = 1, .day = 2, .hour = 10}.
    void setLocal(const CalendarTime& t) { m_now = fromLocal(t); }
    /// Seconds east of UTC of the fake local time (3600 for UTC+1).
    void setUtcOffset(Seconds offset) { m_offset = offset; }

  private:
    Seconds m_now;
    Seconds m_offset = 0;
};

} // namespace engine
