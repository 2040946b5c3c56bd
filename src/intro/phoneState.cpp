/*
 * Reads and changes the JSON table of one phone and holds no state itself, so each answer follows
 * from what the caller passes in. The `time` field marks a phone as set up and selects the date
 * and clock texts. visit() fills `progress`, and midnightDue() weighs those flags against the
 * clock.
 */
#include "intro/phoneState.hpp"

#include "core/fields.hpp"

namespace intro {

using core::Json;

int phoneTime(const Json& phone)
{
    return core::integer(phone, "time", 1) == 2 ? 2 : 1;
}

bool setDefaults(Json& phone)
{
    if (!phone.is_object())
        phone = Json::object();
    if (phone.contains("time"))
        return false;
    phone["wallpaper"] = kStarfieldWallpaper;
    phone["settingTime"] = 1;
    phone["settingWall"] = 2;
    phone["settingSounds"] = 1;
    phone["time"] = 1;
    phone.erase("nowPlaying");
    phone["progress"] = Json::object();
    return true;
}

std::string dateText(int time)
{
    return time == 2 ? "January 1, 2020" : "December 31, 2019";
}

std::string timeText(int time, int settingTime)
{
    if (time == 2)
        return settingTime == 2 ? "00:00" : "12:00 AM";
    return settingTime == 2 ? "23:59" : "11:59 PM";
}

bool phoneSounds(const Json& phone)
{
    return core::integer(phone, "settingSounds", 1) != 2;
}

bool visited(const Json& phone, std::string_view flag)
{
    return core::truthy(core::field(core::field(phone, "progress"), flag));
}

void visit(Json& phone, std::string_view flag)
{
    core::table(phone, "progress")[std::string(flag)] = true;
}

bool midnightDue(const Json& phone)
{
    const Json& progress = core::field(phone, "progress");
    std::size_t count = 0;
    if (progress.is_object())
        for (const auto& [key, value] : progress.items())
            count += core::truthy(value) ? 1 : 0;
    // `tovi` is itself one of the four: with it and two other true flags count is 3 and nothing is
    // due, a third makes it 4. Flags stored as false add nothing.
    return phoneTime(phone) == 1 && visited(phone, "tovi") && count >= 4;
}

} // namespace intro
