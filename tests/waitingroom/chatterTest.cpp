#include <gtest/gtest.h>

#include "core/content.hpp"
#include "core/fields.hpp"
#include "waitingroom/chatter.hpp"

namespace {

using core::Json;

core::ChatterItem item(std::string id, const char* season, const char* episode, const char* scene,
                       std::optional<std::string> flags = std::nullopt)
{
    Json entry = {{"id", id}, {"season", season}, {"episode", episode}, {"scene", scene}, {"text", {"a line"}}};
    if (flags)
        entry["flags"] = *flags;
    core::Problems problems;
    auto items = core::parseChatter(Json::array({entry}), "data/chatter", problems);
    EXPECT_TRUE(problems.empty());
    return items.at(0);
}

Json stateAt(int season, int episode, int scene)
{
    return Json{{"episode", {{"seasonNumber", season}, {"episodeNumber", episode}, {"sceneNumber", scene}}},
                {"chatter", {{"played", Json::object()}, {"next", 10000}}},
                {"flags", Json::object()},
                {"choices", Json::object()}};
}

// Picks the low end of every range (so a shuffle moves each first item to the back).
int firstPick(int m, int)
{
    return m;
}

std::vector<std::string> ids(const std::vector<core::ChatterItem>& items)
{
    std::vector<std::string> out;
    for (const auto& it : items)
        out.push_back(it.id);
    return out;
}

TEST(Chatter, keyAndCommonItemsByTheirRanges)
{
    Json state = stateAt(1, 3, 2);
    std::vector<core::ChatterItem> items = {
        item("key", "1", "3", "1-5"),      // single episode: key
        item("common", "1", "2-4", "1-9"), // two ranges: common
        item("sceneKey", "1", "1-9", "2"), // single scene: key
        item("otherSeason", "2", "3", "2"),  item("laterEpisode", "1", "4-5", "1-9"),
        item("laterScene", "1", "3", "3-4"),
    };
    auto database = waitingroom::populate(items, state, firstPick);
    EXPECT_EQ(ids(database.key), (std::vector<std::string>{"sceneKey", "key"})); // shuffled: two swap
    EXPECT_EQ(ids(database.common), (std::vector<std::string>{"common"}));
    EXPECT_EQ(core::integer(state["chatter"], "next"), 10000); // a key item: the first line after 10 s
}

TEST(Chatter, heardItemsStayOut)
{
    Json state = stateAt(1, 1, 1);
    state["chatter"]["played"]["old"] = true;
    auto database = waitingroom::populate({item("old", "1", "1", "1"), item("new", "1", "1", "1")}, state, firstPick);
    EXPECT_EQ(ids(database.key), (std::vector<std::string>{"new"}));
}

TEST(Chatter, conditions)
{
    // flags of the item, state flags set, choice of s1e2 scene 3 ("" = none), plays
    struct Case
    {
        std::optional<std::string> flags;
        std::vector<std::string> set;
        std::string choice;
        bool plays;
    };
    const Case cases[] = {
        {std::nullopt, {}, "", true}, // no flags: no condition
        {"", {}, "", false},          // the empty flag is never set
        {"metRez", {"metRez"}, "", true},
        {"metRez", {}, "", false},
        {"!noChatter", {}, "", true},
        {"!noChatter", {"noChatter"}, "", false},
        {"1-2-3-ein", {}, "ein", true},
        {"1-2-3-ein", {}, "rosie", false},
        {"!1-2-3-ein", {}, "rosie", true}, // anything but ein
        {"!1-2-3-ein", {}, "", true},      // no choice saved there
        {"!1-2-3-ein", {}, "ein", false},
        {"metRez, !1-2-3-ein", {"metRez"}, "ein", false}, // dropped at the first condition that fails
        {"metRez, !1-2-3-ein", {"metRez"}, "sarge", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags.value_or("(none)") + " / " + c.choice);
        Json state = stateAt(1, 2, 4);
        for (const auto& f : c.set)
            core::setFlag(state, f);
        if (!c.choice.empty())
            core::setChoice(state, "s1e2", 3, c.choice);
        auto database = waitingroom::populate({item("x", "1", "1-9", "1-9", c.flags)}, state, firstPick);
        EXPECT_EQ(database.common.size(), c.plays ? 1u : 0u);
    }
}

TEST(Chatter, freshScheduleWithoutKeyItemsWaitsFourToSixMinutes)
{
    std::vector<int> asked;
    auto pick = [&](int m, int n) {
        if (m == 240000)
            asked.push_back(n);
        return n;
    };
    Json state = stateAt(1, 2, 1);
    waitingroom::populate({item("common", "1", "1-9", "1-9")}, state, pick);
    EXPECT_EQ(asked, (std::vector<int>{360000}));
    EXPECT_EQ(core::integer(state["chatter"], "next"), 360000);

    // A raised `next` stays; only a fresh schedule (10000) is raised.
    Json raised = stateAt(1, 2, 1);
    raised["chatter"]["next"] = 300000;
    waitingroom::populate({}, raised, pick);
    EXPECT_EQ(core::integer(raised["chatter"], "next"), 300000);
}

TEST(Chatter, listsAreShuffled)
{
    Json state = stateAt(1, 1, 1);
    // Fisher-Yates from the end with r = 1 each time moves the first item to the back, and so on.
    auto database = waitingroom::populate(
        {item("a", "1", "1-2", "1-2"), item("b", "1", "1-2", "1-2"), item("c", "1", "1-2", "1-2")}, state, firstPick);
    EXPECT_EQ(ids(database.common), (std::vector<std::string>{"b", "c", "a"}));
}

} // namespace
