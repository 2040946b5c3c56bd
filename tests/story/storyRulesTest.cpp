// The rules of the story commands that need no screen: lock conditions, flag names, transform moves,
// sound arguments, the backdrop table and the rumble's counting.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "story/commands/effects.hpp"
#include "story/commands/flow.hpp"
#include "story/commands/presentation.hpp"

namespace {

using nlohmann::json;

// Each row goes through lockHolds with the same state and settings. The two disagree on metRez, so
// a row that reads the wrong one gets the opposite answer.
TEST(LockTest, conditionsOfEveryForm)
{
    // A condition 1-2-3 is looked up under choices, key s1e2, then key 3. The entries there are
    // either a decision's name or the boolean true.
    const json state = {{"flags", {{"metRez", true}, {"nano", false}}},
                        {"choices", {{"s1e2", {{"3", "ein"}, {"4", "nano0"}, {"5", true}}}}}};
    // There are no choices here, so $1-2-3-ein finds nothing in the settings and fails although
    // the state holds that decision.
    const json settings = {{"flags", {{"metRez", false}, {"finishedSeason1", true}}}};
    struct Row
    {
        const char* condition;
        bool holds;
    };
    // The ! and $ may come in either order. In 1-2-4-nano0 the condition's value is cut to its
    // letters, nano, which does not equal the stored nano0, so the lock fails.
    const Row rows[] = {
        // flags of the state, of the settings with "$", negated with "!"
        {"metRez", true},
        {"$metRez", false},
        {"!metRez", false},
        {"!$metRez", true},
        {"$!metRez", true},
        {"*metRez", true},
        {"nano", false},
        {"neverSet", false},
        {"!neverSet", true},
        {"$finishedSeason1", true},
        // decisions: only the letters of the value count
        {"1-2-3-ein", true},
        {"1-2-3-rosie", false},
        {"!1-2-3-ein", false},
        {"!1-2-3-rosie", true},
        {"!1-2-9-ein", true},
        {"1-2-4-nano0", false},
        {"$1-2-3-ein", false},
        // recorded: the entry must be the boolean true; a decision name is not
        {"1-2-5", true},
        {"1-2-3", false},
        {"!1-2-3", true},
        {"!1-2-7", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.condition);
        EXPECT_EQ(story::lockHolds(row.condition, state, settings), row.holds);
    }
}

TEST(LockTest, malformedSavesHoldNothing)
{
    // Here flags is a string, the episode's entry is a number and the settings are null.
    // nlohmann::json throws when a non-object is indexed by key, so the lookup has to check the
    // type at each level.
    const json state = {{"flags", "broken"}, {"choices", {{"s1e2", 7}}}};
    EXPECT_FALSE(story::lockHolds("metRez", state, json()));
    EXPECT_FALSE(story::lockHolds("1-2-3-ein", state, json()));
    // An unreadable record counts as not recorded, so the negated form holds.
    EXPECT_TRUE(story::lockHolds("!1-2-3", state, json()));
    // The season does not fit in a 32-bit int. It must simply match nothing, without a conversion
    // that throws or wraps.
    EXPECT_FALSE(story::lockHolds("99999999999-1-1-ein", state, json()));
}

TEST(FlagTest, aDashRemovesTheFlagWithEveryDashGone)
{
    // The leading dash asks for removal, and the inner dash is dropped from the name too, so
    // -met-rez removes metrez and not met-rez.
    const auto change = story::flagChange("-met-rez");
    EXPECT_TRUE(change.remove);
    EXPECT_EQ(change.name, "metrez");
    const auto set = story::flagChange("metRez");
    EXPECT_FALSE(set.remove);
    EXPECT_EQ(set.name, "metRez");
    EXPECT_TRUE(story::flagChange("").name.empty());
}

// parseTransform takes either a preset's name or a spec with fields split by slashes. Absent
// scales and alpha become 1, absent offsets become 0, and an absent time stays unset.
TEST(TransformTest, presetsAndSpecs)
{
    const auto huge = story::parseTransform("huge");
    EXPECT_EQ(huge.target, "portrait");
    EXPECT_DOUBLE_EQ(huge.x, 150);
    EXPECT_DOUBLE_EQ(huge.y, -150);
    EXPECT_DOUBLE_EQ(huge.xScale, 2);
    EXPECT_DOUBLE_EQ(huge.alpha, 1); // absent alpha is 1
    EXPECT_FALSE(huge.time);
    EXPECT_FALSE(huge.from);

    const auto shrink = story::parseTransform("shrink");
    EXPECT_EQ(shrink.time, 500);
    EXPECT_TRUE(shrink.from);

    const auto black = story::parseTransform("fadeToBlack");
    EXPECT_EQ(black.target, "brightness");
    EXPECT_EQ(black.time, 14000);

    const auto flip = story::parseTransform("flip");
    EXPECT_DOUBLE_EQ(flip.yScale, -1);
    EXPECT_DOUBLE_EQ(flip.xScale, 1);

    // numbers are the first in each field; "n" and missing fields are absent
    const auto move = story::parseTransform("ship/x-12.5/+3/0.5/n/.25/300ms");
    // The fields are target, x, y, xScale, yScale, alpha and time. Thus x-12.5 gives x -12.5, n
    // leaves yScale at 1, and 300ms gives a time of 300.
    EXPECT_EQ(move.target, "ship");
    EXPECT_DOUBLE_EQ(move.x, -12.5);
    EXPECT_DOUBLE_EQ(move.y, 3);
    EXPECT_DOUBLE_EQ(move.xScale, 0.5);
    EXPECT_DOUBLE_EQ(move.yScale, 1);
    EXPECT_DOUBLE_EQ(move.alpha, 0.25);
    EXPECT_EQ(move.time, 300);
    EXPECT_FALSE(move.from);

    // A spec is not a preset name, so the preset lookup returns nothing for it.
    EXPECT_FALSE(story::transformPreset("portrait/1/2"));
    EXPECT_FALSE(story::firstNumber("n"));
    EXPECT_FALSE(story::firstNumber("-"));
    EXPECT_EQ(story::firstNumber("on10"), 10);
    // too large to mean anything: no number, and nothing thrown
    EXPECT_FALSE(story::firstNumber("x" + std::string(309, '9')));
    EXPECT_FALSE(story::firstNumber("-" + std::string(400, '1') + ".5"));
    // The limit is far below what a double can hold: 1000000000 is accepted and 2000000000 is
    // refused.
    EXPECT_FALSE(story::firstNumber("2000000000"));
    EXPECT_EQ(story::firstNumber("1000000000"), 1e9);
    // A refused number is treated like a missing field, so x falls back to 0.
    EXPECT_EQ(story::parseTransform("ship/x" + std::string(309, '9') + "/3").x, 0);
}

TEST(LockTest, decisionsAndScenesAreFoundWithoutARegexWhateverTheirLength)
{
    // The second argument asks for a value after the three numbers. Leading characters are skipped
    // and the value ends at its last letter, so rosie4 gives rosie.
    const auto found = story::findSceneReference("x!2-7-3-rosie4", true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->season, "2");
    EXPECT_EQ(found->episode, "7");
    EXPECT_EQ(found->scene, "3");
    EXPECT_EQ(found->value, "rosie");
    // Starting at 1, the part after 1-2-3 is 4, which is no letter, so that start fails. Starting
    // at 2 gives season 2, episode 3, scene 4 and value ein.
    const auto later = story::findSceneReference("1-2-3-4-ein", true); // the leftmost that matches
    ASSERT_TRUE(later);
    EXPECT_EQ(later->season, "2");
    EXPECT_EQ(later->value, "ein");
    EXPECT_FALSE(story::findSceneReference("1-2-ein", true));
    EXPECT_FALSE(story::findSceneReference("metRez", false));
    EXPECT_EQ(story::findSceneReference("12-34-56", false)->scene, "56");

    nlohmann::json state = {{"choices", {{"s1e2", {{"3", "ein"}}}}}};
    EXPECT_TRUE(story::lockHolds("1-2-3-ein", state, {}));
    EXPECT_FALSE(story::lockHolds("!1-2-3-ein", state, {}));
    // A backtracking regex may recurse for each character, and runs this long could exhaust the
    // stack.
    const std::string digits(100000, '7');
    EXPECT_FALSE(story::lockHolds(digits + "-" + digits + "-" + digits + "-ein", state, {}));
    EXPECT_FALSE(story::lockHolds("1-2-" + digits, state, {}));
}

TEST(SoundCommandTest, argumentsOfTheSoundCommand)
{
    using Kind = story::SoundRequest::Kind;
    struct Row
    {
        const char* argument;
        Kind kind;
        double ms;
    };
    // A fade's length may follow its name directly or after a space, and is 8000 when missing. The
    // digit in beep1 belongs to the sound's name, so ms keeps its default.
    const Row rows[] = {
        {"fadeOut", Kind::fadeOut, 8000},
        {"fadeOut2000", Kind::fadeOut, 2000},
        {"fadeSound 500", Kind::fadeSound, 500},
        {"fadeVoice300", Kind::fadeVoice, 300},
        {"reset", Kind::reset, 8000},
        {"beep1", Kind::play, 8000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.argument);
        const auto request = story::soundRequest(row.argument);
        EXPECT_EQ(request.kind, row.kind);
        EXPECT_DOUBLE_EQ(request.ms, row.ms);
    }
}

TEST(PicturesShownByTest, portraitsAndPicturesOfALineAndItsSpeakerTags)
{
    // One speaker has a portrait, one a picture and one just a voice, so the radio tag must add no
    // path.
    story::CharacterTable characters;
    characters["ein"] = story::CharacterRow{.portrait = "ein"};
    characters["holo"] = story::CharacterRow{.picture = "holoRoom"};
    characters["radio"] = story::CharacterRow{.voice = "radio"};
    struct Row
    {
        const char* line;
        std::vector<std::string> paths;
    };
    // The number after a speaker's tag is joined to the portrait name, so {ein 2} gives ein2.png.
    // Commands in square brackets count like those in braces, and a comma separates several in one
    // group.
    const Row rows[] = {
        {"Plain words.", {}},
        {"{ein 2}EIN: Ready.", {"images/portraits/ein2.png"}},
        {"{ein}EIN: Ready.", {"images/portraits/ein.png"}},
        {"{holo}{radio}Static.", {"images/pictures/holoRoom.png"}},
        {"[portrait lacie5]Hi.[picture map, sound beep1]", {"images/portraits/lacie5.png", "images/pictures/map.png"}},
        {"{picture off}{portrait}Gone.", {}},
        {"{unknown 3}{wait 500}", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(story::picturesShownBy(characters, row.line), row.paths);
    }
}

TEST(BackdropTest, tableAndSpeeds)
{
    const auto* desert = story::backdrop("desert");
    // An unknown name gives a null pointer, so this must stop the test before the row is read.
    ASSERT_NE(desert, nullptr);
    EXPECT_TRUE(desert->still);
    EXPECT_FALSE(desert->keepSpeed);
    const auto* stars = story::backdrop("fullStars");
    ASSERT_NE(stars, nullptr);
    EXPECT_FALSE(stars->still);
    EXPECT_TRUE(stars->keepSpeed);
    EXPECT_FLOAT_EQ(stars->height, 275);
    EXPECT_EQ(story::backdrop("nowhere"), nullptr);

    EXPECT_EQ(story::backdropSpeed("0.5"), 0.5);
    // Zero is a valid speed and differs from no speed at all, which is the answer for a name, a
    // negative number or an empty argument.
    EXPECT_EQ(story::backdropSpeed("0"), 0);
    EXPECT_FALSE(story::backdropSpeed("desert"));
    EXPECT_FALSE(story::backdropSpeed("-1"));
    EXPECT_FALSE(story::backdropSpeed(""));
}

TEST(RumbleTest, aOneOffShakeDiesDownAndAFloorHoldsUntilOff)
{
    story::Rumble rumble;
    // Stands in for the random source and picks the upper bound, which makes each offset
    // predictable.
    auto highest = [](int, int high) { return high; };
    EXPECT_EQ(story::rumbleCommand(rumble, "20"), story::RumbleTimer::keep);
    int ticks = 0;
    std::optional<int> offset;
    while ((offset = story::rumbleTick(rumble, highest))) {
        // the direction alternates as it counts down: +20, -19, +18 ...
        EXPECT_EQ(*offset, (20 - ticks) % 2 == 0 ? 20 - ticks : -(20 - ticks));
        ++ticks;
        // Ends the test if the shake never dies down, instead of looping forever.
        ASSERT_LT(ticks, 100);
    }
    EXPECT_EQ(ticks, 20);

    // The number after on becomes the floor, and max starts there as well. Ticks lower max no
    // further than min, so this shake goes on until off.
    EXPECT_EQ(story::rumbleCommand(rumble, "on10"), story::RumbleTimer::keep);
    EXPECT_EQ(rumble.min, 10);
    EXPECT_EQ(rumble.max, 10);
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(story::rumbleTick(rumble, highest));
    EXPECT_EQ(rumble.max, 10);
    story::rumbleCommand(rumble, "60"); // a stronger blow dies down to the floor again
    // Going from 60 down to 10 takes 50 ticks, so 100 also show that max stays at the floor.
    for (int i = 0; i < 100; ++i)
        story::rumbleTick(rumble, highest);
    EXPECT_EQ(rumble.max, 10);
    EXPECT_EQ(story::rumbleCommand(rumble, "off"), story::RumbleTimer::stop);
    EXPECT_EQ(rumble.max, 0);
    EXPECT_FALSE(story::rumbleTick(rumble, highest));

    story::rumbleCommand(rumble, std::nullopt);
    EXPECT_EQ(rumble.max, 40);
    // A bare on sets the floor to 20 and leaves max at 40, so the shake can still weaken before it
    // holds.
    story::rumbleCommand(rumble, "on");
    EXPECT_EQ(rumble.min, 20);
    EXPECT_EQ(rumble.max, 40);
}

TEST(ExplosionTest, lettersAndStrength)
{
    // Each letter switches on one part of the explosion, and the digits set the rumble, which is
    // 40 when there are none or no argument at all.
    const auto pv = story::explosion("pv");
    EXPECT_TRUE(pv.picture);
    EXPECT_TRUE(pv.vibrate);
    EXPECT_FALSE(pv.laser);
    EXPECT_EQ(pv.rumble, 40);
    const auto laser = story::explosion("l15");
    EXPECT_TRUE(laser.laser);
    EXPECT_FALSE(laser.picture);
    EXPECT_EQ(laser.rumble, 15);
    EXPECT_EQ(story::explosion(std::nullopt).rumble, 40);
}

} // namespace
