/*
 * Checks how long the next scene is put off, row by row, with a fixed clock and fixed draws in
 * place of chance. scheduleState changes the state it is given: it counts the episode for the day,
 * takes a wait by that count or by the scene, lets the travel flags stretch or shorten it and caps
 * it, then writes the time. Some episodes open with a fixed wait that passes over the draw, the
 * travel flags and the cap.
 */
#include <gtest/gtest.h>

#include <string>

#include "progression/season.hpp"

using nlohmann::json;
using progression::season::Moment;
using progression::season::scheduleState;

namespace {

constexpr std::int64_t kTuesdayTen = 1704189600; // Tuesday 2024-01-02 10:00
// Weekdays count from Sunday as 1.
constexpr int kTuesday = 3;
constexpr int kMaxWait = 28800;

json stateAt(std::string flag, int scene, int today, int episodesToday)
{
    // The day's count stands in episode and in stats alike, since both are expected to move
    // together.
    return {
        {"episode", {{"flag", flag}, {"sceneNumber", scene}, {"today", today}, {"episodesToday", episodesToday}}},
        {"stats", {{"episodesToday", episodesToday}}},
        {"flags", {{"sc242131", true}, {"sc123142", true}, {"sc341122", true}, {"sc224413", true}}},
        {"chatter", {{"next", 5000}}},
    };
}

enum class Pick { lowest, highest, lowestPlusOne };

progression::Draw drawing(Pick pick)
{
    return [pick](int low, int high) {
        switch (pick) {
        case Pick::lowest:
            return low;
        case Pick::highest:
            return high;
        case Pick::lowestPlusOne:
            return low + 1;
        }
        return low;
    };
}

} // namespace

TEST(Schedule, waitsFollowTheDayCountTheSceneAndTheTravelFlags)
{
    struct Row
    {
        const char* name;
        const char* flag;
        int scene, today, episodesToday;
        bool newGamePlus, faster, slower;
        Pick pick;
        std::int64_t wait; // expected time - now
        int countAfter;    // expected episodesToday of episode (and of stats)
        bool codesCleared; // the four daily code flags were removed
    };
    // An opening scene draws within 600 s around a base of 5400, 10800, 21600 or 28800 s, by its
    // place in the day: the first gives 5400 - 600 = 4800 at the lowest. From the fourth on, the
    // highest would be 29400 and is cut to 28800. Later scenes draw from 600 to 900. Half of 601
    // is 300 rounded down, so faster gives 601 - 300 = 301 and slower 601 + 300 = 901. The cap
    // comes after the travel flags: 28200 + 14100 is cut too.
    const Row rows[] = {
        // name                                 flag     sc tdy cnt  ng+    fast   slow   pick                wait   cnt
        // codes
        {"first of the day, earliest", "s1e4", 1, 3, 0, false, false, false, Pick::lowest, 4800, 1, false},
        {"first of the day, latest", "s1e4", 1, 3, 0, false, false, false, Pick::highest, 6000, 1, false},
        {"second of the day", "s1e4", 1, 3, 1, false, false, false, Pick::lowest, 10200, 2, false},
        {"third of the day", "s1e4", 1, 3, 2, false, false, false, Pick::highest, 22200, 3, false},
        {"fourth of the day", "s1e4", 1, 3, 3, false, false, false, Pick::lowest, 28200, 4, false},
        {"fifth of the day uses the fourth's", "s1e4", 1, 3, 4, false, false, false, Pick::lowest, 28200, 5, false},
        {"fifth of the day, capped", "s1e4", 1, 3, 4, false, false, false, Pick::highest, 28800, 5, false},
        {"new weekday starts the count again", "s1e4", 1, 2, 3, false, false, false, Pick::lowest, 4800, 1, true},
        {"a later scene", "s1e4", 3, 3, 3, false, false, false, Pick::lowest, 600, 3, false},
        {"a later scene, latest", "s1e4", 3, 3, 3, false, false, false, Pick::highest, 900, 3, false},
        {"NEW GAME+ first scene is short", "s1e4", 1, 2, 3, true, false, false, Pick::highest, 900, 3, false},
        {"fasterTravel halves 601 s", "s1e4", 2, 3, 0, false, true, false, Pick::lowestPlusOne, 301, 0, false},
        {"slowerTravel adds half to 601 s", "s1e4", 2, 3, 0, false, false, true, Pick::lowestPlusOne, 901, 0, false},
        {"both travel flags change nothing", "s1e4", 2, 3, 0, false, true, true, Pick::lowestPlusOne, 601, 0, false},
        {"slowerTravel is capped", "s1e4", 1, 3, 3, false, false, true, Pick::lowest, 28800, 4, false},
        {"s1e2 waits a fixed 900 s", "s1e2", 1, 3, 2, false, false, false, Pick::highest, 900, 3, false},
        {"s2e13 waits 86400 s above the cap", "s2e13", 1, 3, 0, false, false, false, Pick::highest, 86400, 1, false},
        {"s2e13 under NEW GAME+", "s2e13", 1, 3, 0, true, false, false, Pick::lowest, 86400, 0, false},
        {"fixed wait also after slowerTravel", "s3e10", 1, 3, 0, false, false, true, Pick::lowest, 3600, 1, false},
        {"fixed waits only open an episode", "s2e13", 2, 3, 0, false, false, false, Pick::lowest, 600, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        json state = stateAt(row.flag, row.scene, row.today, row.episodesToday);
        state["flags"]["fasterTravel"] = row.faster;
        state["flags"]["slowerTravel"] = row.slower;
        const json settings = {{"flags", {{"newGamePlus", row.newGamePlus}}}};

        scheduleState(state, settings, Moment{kTuesdayTen, kTuesday}, kMaxWait, drawing(row.pick));

        EXPECT_EQ(state["episode"]["time"], kTuesdayTen + row.wait);
        EXPECT_EQ(state["episode"]["realTime"], state["episode"]["time"]);
        EXPECT_EQ(state["episode"]["episodesToday"], row.countAfter);
        EXPECT_EQ(state["stats"]["episodesToday"], row.countAfter);
        EXPECT_EQ(state["flags"].contains("sc242131"), !row.codesCleared);
        EXPECT_EQ(state["flags"].contains("sc224413"), !row.codesCleared);
        // Starts at 5000 and must be 10000 after the call, whether the scene opens an episode or
        // not.
        EXPECT_EQ(state["chatter"]["next"], 10000);
        // The weekday is checked where a new day was taken. The first NEW GAME+ row also starts on
        // another weekday, but keeps its count of 3 and its codes.
        if (row.codesCleared) {
            EXPECT_EQ(state["episode"]["today"], kTuesday);
        }
        // a modifier is used up unless both were set
        EXPECT_EQ(state["flags"]["fasterTravel"], row.faster && row.slower);
        // A used flag has to stay in place as false; an erased one would read as null and fail
        // here.
        EXPECT_EQ(state["flags"]["slowerTravel"], row.slower && row.faster);
    }
}

TEST(Schedule, aFreshlyRepairedStateWithoutCountsStillSchedules)
{
    // today, the count, stats, flags and chatter are all missing, and the result is that of a
    // day's first episode: 5400 - 600 = 4800 s and a count of 1.
    json state = {{"episode", {{"flag", "s1e5"}, {"sceneNumber", 1}}}};
    scheduleState(state, json::object(), Moment{kTuesdayTen, kTuesday}, kMaxWait, drawing(Pick::lowest));
    EXPECT_EQ(state["episode"]["time"], kTuesdayTen + 4800);
    EXPECT_EQ(state["episode"]["episodesToday"], 1);
    EXPECT_EQ(state["episode"]["today"], kTuesday);
}
