/*
 * Converts between seconds since the epoch and calendar fields. UTC conversions are pure integer
 * arithmetic, while the system clock's local ones go through the C library. When the library can't
 * convert a moment to local time, the UTC result is returned instead.
 */
#include "engine/time.hpp"

#include <ctime>

namespace engine {

// Howard Hinnant's civil-date algorithms: exact for the proleptic Gregorian calendar.
std::int64_t daysFromCivil(int year, int month, int day)
{
    // The year is counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    // The fraction gives the days before a month counted from March: April has mp 1, and 155 / 5 =
    // 31.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarTime civilFromSeconds(Seconds utcSeconds)
{
    std::int64_t days = utcSeconds / 86400;
    std::int64_t rest = utcSeconds % 86400;
    // Division truncates towards zero, so moments before 1970 need a borrow: -1 becomes day -1
    // with 86399 seconds, 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CalendarTime t;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    t.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7) + 1; // day 0 was a Thursday (weekday 5)

    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.yearDay = static_cast<int>(days - daysFromCivil(t.year, 1, 1)) + 1;
    return t;
}

Seconds secondsFromCivil(const CalendarTime& t)
{
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

Seconds SystemWallClock::now() const
{
    return static_cast<Seconds>(std::time(nullptr));
}

CalendarTime SystemWallClock::local(Seconds moment) const
{
    const std::time_t when = static_cast<std::time_t>(moment);
    std::tm tm{};
    if (!localtime_r(&when, &tm))
        return civilFromSeconds(moment);
    CalendarTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.weekday = tm.tm_wday + 1;
    t.yearDay = tm.tm_yday + 1;
    return t;
}

Seconds SystemWallClock::fromLocal(const CalendarTime& t) const
{
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // A negative value makes mktime work out itself whether daylight saving applies.
    tm.tm_isdst = -1;
    return static_cast<Seconds>(std::mktime(&tm));
}

} // namespace engine
