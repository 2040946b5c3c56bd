#include <gtest/gtest.h>

#include <fstream>

#include "core/content.hpp"

namespace {

using core::Json;

Json fixture(const std::string& name)
{
    std::ifstream in(std::string(VANTOREL_FIXTURES) + "/data/" + name + ".json");
    return Json::parse(in);
}

TEST(Content, episodeScenesByNumberAndByPreviousDecision)
{
    core::Problems problems;
    auto episode = core::parseEpisode(fixture("s1e1"), "data/s1e1", problems);
    ASSERT_TRUE(episode);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(episode->sceneCount(), 4);

    // A plain script plays whatever came before.
    const auto* first = episode->text.at(1);
    ASSERT_TRUE(first);
    for (const char* previous : {"", "ein", "rosie", "all"})
        EXPECT_EQ(first->scriptFor(previous)->size(), 2u);
    // A keyed scene plays the lines of the stored decision; nothing for one it does not know.
    const auto* second = episode->text.at(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->scriptFor("rosie")->front(), "{rosie}ROSIE: Kettle's on.");
    EXPECT_EQ(second->scriptFor("ein")->front(), "{ein}EIN: You chose me. I will count the stars.");
    EXPECT_EQ(second->scriptFor("sarge"), nullptr);
    // null keeps scene 3 empty and the numbering of scene 4.
    EXPECT_EQ(episode->text.at(3), nullptr);
    EXPECT_NE(episode->text.at(4), nullptr);
    EXPECT_EQ(episode->text.at(0), nullptr);
    EXPECT_EQ(episode->text.at(5), nullptr);

    EXPECT_EQ(*episode->summary.at(1)->lineFor("rosie", ""), "You let ROSIE fix the engines.");
    EXPECT_EQ(episode->summary.at(2), nullptr);
    EXPECT_EQ(episode->discovery, "The Throat breathes once every nine minutes.");
}

TEST(Content, previewLinesFlatAndNested)
{
    core::Problems problems;
    auto episode = core::parseEpisode(fixture("s1e1"), "data/s1e1", problems);
    ASSERT_TRUE(episode);
    // previous decision column is ignored by the flat shape
    EXPECT_EQ(*episode->choiceSummary.at(1)->lineFor("rosie", "ein"), "{rosie}ROSIE: Let me fix it first.");
    // nested: the line sits under the previous decision
    EXPECT_EQ(*episode->choiceSummary.at(2)->lineFor("rosie", "ein"), "{rosie}ROSIE: My turn.");
    EXPECT_EQ(*episode->choiceSummary.at(2)->lineFor("ein", "rosie"), "{ein}EIN: Now me.");
    EXPECT_EQ(episode->choiceSummary.at(2)->lineFor("ein", "sarge"), nullptr);
    EXPECT_EQ(episode->choiceSummary.at(2)->lineFor("sarge", "ein"), nullptr);
    EXPECT_EQ(*episode->chosenText.at(1)->lineFor("ein", ""), "{ein}EIN: Thank you, Commander.");
    // The save's copy of the same table reads the same.
    auto copied = core::parseSceneLines(episode->raw["choiceSummary"]);
    EXPECT_EQ(*copied.at(2)->lineFor("rosie", "rosie"), "{rosie}ROSIE: Still me.");
    EXPECT_EQ(core::parseSceneLines(Json("oops")).size(), 0u);
}

TEST(Content, nestedLinesForKeysThatWereNoPreviousDecision)
{
    core::Problems problems;
    const Json value = {{"text", {{"a"}}},
                        {"summary", {{{"ein", {{"sarge", "After Ein, Sarge. "}}}}}},
                        {"chosenText", {{{"rosie", {{"null", "{null}NULL: Me?"}}}}}}};
    auto episode = core::parseEpisode(value, "data/s9e9", problems);
    ASSERT_TRUE(episode);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(*episode->summary.at(1)->lineFor("sarge", "ein"), "After Ein, Sarge. ");
    EXPECT_EQ(*episode->chosenText.at(1)->lineFor("null", "rosie"), "{null}NULL: Me?");
    EXPECT_EQ(episode->chosenText.at(1)->lineFor("null", "ein"), nullptr);
}

TEST(Content, malformedEpisodesReportAndNeverThrow)
{
    struct Case
    {
        const char* json;
        bool plays;
    };
    // episode file, whether it can play
    const Case cases[] = {
        {R"([1, 2])", false},
        {R"({"summary": []})", false},
        {R"({"text": "lines"})", false},
        {R"({"text": [["a"], 7, {"ein": "not a list"}], "summary": "x", "choiceSummary": [3],
             "chosenText": [{"ein": 4}], "discovery": 5})",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        core::Problems problems;
        std::optional<core::Episode> episode;
        EXPECT_NO_THROW(episode = core::parseEpisode(Json::parse(c.json), "data/x", problems));
        EXPECT_EQ(episode.has_value(), c.plays);
        EXPECT_FALSE(problems.empty());
        for (const auto& line : problems)
            EXPECT_EQ(line.rfind("DATA: data/x", 0), 0u) << line;
    }
}

TEST(Content, chatterItemsRangesConditionsAndKeyItems)
{
    core::Problems problems;
    auto items = core::parseChatter(fixture("chatter"), "data/chatter", problems);
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(problems.size(), 1u); // the item whose season is "one"
    EXPECT_NE(problems[0].find("broken"), std::string::npos);

    const auto& common = items[0];
    EXPECT_FALSE(common.keyItem());
    EXPECT_TRUE(common.episode.contains(3));
    EXPECT_FALSE(common.episode.contains(4));

    const auto& key = items[1];
    EXPECT_TRUE(key.keyItem()); // single episode number, scene range 1 to 9
    ASSERT_EQ(key.flags.size(), 3u);
    EXPECT_EQ(key.flags[0].flag, "metRez");
    EXPECT_FALSE(key.flags[0].negated);
    EXPECT_EQ(key.flags[1].flag, "nano");
    EXPECT_TRUE(key.flags[1].negated);
    EXPECT_TRUE(key.flags[2].isDecision());
    EXPECT_EQ(key.flags[2].season, 1);
    EXPECT_EQ(key.flags[2].episode, 2);
    EXPECT_EQ(key.flags[2].scene, 2);
    EXPECT_EQ(key.flags[2].decision, "sarge");
}

TEST(Content, rangesAndConditions)
{
    EXPECT_EQ(core::parseRange("3")->first, 3);
    EXPECT_TRUE(core::parseRange("3")->single());
    EXPECT_EQ(core::parseRange("1-9")->last, 9);
    for (const char* bad : {"", "-", "1-", "a", "1-2-3", " 1"})
        EXPECT_FALSE(core::parseRange(bad)) << bad;
    EXPECT_FALSE(core::parseChatterCondition("!"));
    // A name with digits after three numbers is a flag, not a decision.
    EXPECT_FALSE(core::parseChatterCondition("1-2-3-s4")->isDecision());
    EXPECT_EQ(core::parseChatterCondition("sc242131")->flag, "sc242131");
}

TEST(Content, emptyChatterFlagsAreOneConditionOnTheEmptyFlag)
{
    core::Problems problems;
    Json items = Json::array({{{"id", "a"}, {"season", "1"}, {"episode", "1"}, {"scene", "1"}, {"flags", ""}},
                              {{"id", "b"}, {"season", "1"}, {"episode", "1"}, {"scene", "1"}}});
    auto chatter = core::parseChatter(items, "data/chatter", problems);
    ASSERT_EQ(chatter.size(), 2u);
    ASSERT_EQ(chatter[0].flags.size(), 1u);
    EXPECT_EQ(chatter[0].flags[0].flag, "");
    EXPECT_FALSE(chatter[0].flags[0].negated);
    EXPECT_FALSE(chatter[0].flags[0].isDecision());
    EXPECT_TRUE(chatter[1].flags.empty()); // no `flags`: no condition at all
}

TEST(Content, unlockablesKeepNumbersAndSkipArrowCells)
{
    core::Problems problems;
    auto entries = core::parseUnlockables(fixture("unlockables"), "data/unlockables", problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(entries.size(), 24u);
    EXPECT_EQ(entries[0].unlocked, "Entry 1");
    EXPECT_EQ(entries[18].unlocked, ""); // the empty 19th entry is never read
    EXPECT_EQ(entries[22].toUnlock, "Hint 23");
    for (int position : {19, 24, 43, 48, 67, 72})
        EXPECT_TRUE(core::isArrowCell(position)) << position;
    for (int position : {1, 18, 20, 23, 25, 42})
        EXPECT_FALSE(core::isArrowCell(position)) << position;

    core::Problems few;
    core::parseUnlockables(Json::array({Json::object()}), "data/unlockables", few);
    EXPECT_FALSE(few.empty());
}

TEST(Content, shopWithOneBanterScript)
{
    core::Problems problems;
    auto shop = core::parseShop(fixture("shop"), "data/shop", problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(shop.banter.size(), 1u);
    EXPECT_EQ(shop.banter[0].front(), "{rez}REZ: Back again?");
    ASSERT_TRUE(shop.script("intro"));
    EXPECT_EQ(shop.script("banter"), nullptr);
    EXPECT_EQ(shop.choiceSummary.at("exit"), "Exit.");

    core::Problems none;
    auto empty = core::parseShop(Json("x"), "data/shop", none);
    EXPECT_TRUE(empty.banter.empty());
    EXPECT_FALSE(none.empty());
}

} // namespace
