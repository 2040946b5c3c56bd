#include "storyFixture.hpp"

#include <nlohmann/json.hpp>

#include "engine/display/image.hpp"

namespace {

using story::TextObject;
using storytest::StoryFixture;

class TextTest : public StoryFixture
{
  protected:
    TextTest()
    {
        text = story::newText(game, {});
        text->textComplete = [this] { completedAt.push_back(engine().now()); };
        module().characters["ein"] = {};
        module().characters["sarge"] = {};
        // a stand-in speaker: remembers the tag and types in red
        module().commandList["character"] = [this](TextObject& t, const std::optional<std::string>& tag) {
            ran.push_back("character " + tag.value_or("-"));
            t.character = tag;
            t.fillColor = {1, 0, 0};
        };
        record({"sound", "wait"});
    }

    /// Loads the lines and shows the first, as a screen starting its script does.
    void play(std::vector<std::string> lines)
    {
        text->loadScript(lines);
        text->advance(true);
    }

    engine::TouchEvent touch(engine::Phase phase)
    {
        engine::TouchEvent event;
        event.phase = phase;
        return event;
    }

    std::shared_ptr<TextObject> text;
    std::vector<engine::Millis> completedAt;
};

constexpr double d = StoryFixture::kDelay;

TEST_F(TextTest, workedExampleTypesAtTheRightCharacters)
{
    play({"{ein}EIN: Hello^ there{sound ping2}{wait 500}"});
    EXPECT_EQ(ran, (std::vector<std::string>{"character ein "}));
    EXPECT_EQ(*text->raw_text, "EIN: Hello there");
    EXPECT_EQ(text->text.size(), 4u); // the label appears at once
    EXPECT_TRUE(text->flags.saying);

    advance(5 * d); // "Hello" at the normal delay
    EXPECT_EQ(text->text.size(), 9u);
    advance(6 * d + 5 * 7 * d - 5 * d); // from the space on, seven times slower
    EXPECT_EQ(text->text.size(), 14u);
    EXPECT_EQ(engine().now(), 41 * d);
    advance(7 * d - 1);
    EXPECT_TRUE(completedAt.empty());
    EXPECT_EQ(ran.size(), 1u);
    advance(1); // one slow delay after the last character: the end group, then the line is complete
    EXPECT_EQ(ran, (std::vector<std::string>{"character ein ", "sound ping2", "wait 500"}));
    EXPECT_EQ(completedAt, (std::vector<engine::Millis>{48 * d}));
    EXPECT_FALSE(text->flags.saying);
    EXPECT_TRUE(errors().empty());
}

TEST_F(TextTest, punctuationAndSpeedTimings)
{
    struct Row
    {
        const char* line;
        double completes;      // ms after the line starts
        std::size_t glyphsAt0; // placed at once
        std::size_t glyphsAtD; // placed one delay later
    };
    const Row rows[] = {
        {"Hi!?", 2 * d + 200, 1, 4},  // the marks come with the i
        {"So...", 4 * d + 200, 1, 3}, // the first stop with the o, then one delay apart, then the pause
        {"3.5", 2 * d, 2, 3},         // no pause inside a number
        {"1,000", 4 * d, 2, 3},
        {"Why?", 3 * d + 200, 1, 2},
        {"a@bc", d + 160 * d, 1, 2},       // very slow from the b on
        {"a^bc", d + 14 * d, 1, 2},        // slow
        {"{delay slow}a_bc", 9 * d, 1, 1}, // back to normal from the b on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        completedAt.clear();
        const engine::Millis start = engine().now();
        play({row.line});
        EXPECT_EQ(text->raw_text->find_first_of("@^_{}"), std::string::npos);
        EXPECT_EQ(text->text.size(), row.glyphsAt0);
        advance(d);
        EXPECT_EQ(text->text.size(), row.glyphsAtD);
        advance(10000);
        ASSERT_EQ(completedAt.size(), 1u);
        EXPECT_DOUBLE_EQ(completedAt[0] - start, row.completes);
    }
}

TEST_F(TextTest, onlyAReleasedTapWithNothingGoingOnAdvances)
{
    text->loadScript(std::vector<std::string>{"First line.", "Second line."});
    struct Row
    {
        engine::Phase phase;
        bool choosing, suspended;
        bool returns;
        int line; // afterwards
    };
    using engine::Phase;
    const Row rows[] = {
        {Phase::began, false, false, true, 0},  {Phase::moved, false, false, true, 0},
        {Phase::ended, true, false, true, 0},   {Phase::ended, false, true, true, 0},
        {Phase::ended, false, false, true, 1},  // shows the first line
        {Phase::ended, false, false, false, 1}, // while typing: neither skipped nor hurried
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(&row - rows));
        game.data.temp.flags.choosing = row.choosing;
        game.data.temp.flags.suspended = row.suspended;
        EXPECT_EQ(text->advance(touch(row.phase)), row.returns);
        EXPECT_EQ(text->line, row.line);
    }
    EXPECT_EQ(*text->raw_text, "First line.");
    advance(10000);
    EXPECT_TRUE(text->advance(touch(Phase::ended)));
    EXPECT_EQ(*text->raw_text, "Second line.");
}

TEST_F(TextTest, aLineTooLongForTwoLinesGoesOnWithTheSameSpeaker)
{
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word" + std::to_string(i) + " ";
    play({"{ein}EIN: " + words + "end.", "Next."});
    ASSERT_TRUE(text->remainder);
    const std::string rest = *text->remainder;
    EXPECT_EQ(std::count(text->raw_text->begin(), text->raw_text->end(), '\n'), 1);
    advance(100000);
    ASSERT_EQ(text->script.size(), 3u); // the rest was put after the line
    EXPECT_EQ(text->script[1], "{ein }" + rest);
    EXPECT_EQ(completedAt.size(), 1u);

    ran.clear();
    EXPECT_TRUE(text->advance(touch(engine::Phase::ended)));
    EXPECT_EQ(ran.front(), "character ein ");
    EXPECT_EQ(text->raw_text->substr(0, 6), rest.substr(0, 6));
    ASSERT_FALSE(text->text.empty());
    EXPECT_FLOAT_EQ(text->text[0]->fill.g, 0); // the speaker's colour
    // the rest goes on, a tap at a time, until the line's end; then the next line
    std::string typed;
    for (int taps = 0; taps < 5 && *text->raw_text != "Next."; ++taps) {
        typed += *text->raw_text;
        advance(100000);
        EXPECT_TRUE(text->advance(touch(engine::Phase::ended)));
    }
    EXPECT_NE(typed.find("word39 end."), std::string::npos);
    EXPECT_EQ(*text->raw_text, "Next.");
}

TEST_F(TextTest, aHundredThousandAlternatingMarksTypeWithoutExhaustingTheStack)
{
    std::string marks;
    for (int i = 0; i < 50000; ++i)
        marks += "!?";
    play({"EIN: " + marks, "Next."});
    advance(1000);
    EXPECT_FALSE(text->flags.saying); // the run came out in one step
    EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(TextTest, aFirstColonInTheSecondLineShowsEverythingUpToItAtOnce)
{
    std::string opening;
    for (int i = 0; i < 10; ++i)
        opening += "static ";
    play({opening + "SARGE: hold on."});
    const std::string& shown = *text->raw_text;
    const auto feed = shown.find('\n'), colon = shown.find(':');
    ASSERT_NE(feed, std::string::npos);
    ASSERT_GT(colon, feed);
    const auto drawn = static_cast<std::size_t>(std::count_if(
        shown.begin(), shown.begin() + static_cast<long>(colon) + 1, [](char c) { return c != ' ' && c != '\n'; }));
    EXPECT_EQ(text->text.size(), drawn);
    // the second line starts at the left edge, one line further down
    EXPECT_GT(text->text.back()->y, text->text.front()->y + 10);
}

TEST_F(TextTest, emptyAndTagOnlyLinesWaitForATap)
{
    play({"", "{ein}", "Done."});
    EXPECT_EQ(errors(), (std::vector<std::string>{"ERROR: Called doCommands() but the text object has no commands."}));
    EXPECT_FALSE(text->flags.saying);
    EXPECT_TRUE(text->advance(touch(engine::Phase::ended)));
    EXPECT_EQ(ran, (std::vector<std::string>{"character ein "}));
    advance(10000);
    EXPECT_TRUE(completedAt.empty()); // neither moves on nor completes by itself
    EXPECT_EQ(text->line, 2);
    EXPECT_TRUE(text->advance(touch(engine::Phase::ended)));
    EXPECT_EQ(*text->raw_text, "Done.");
}

TEST_F(TextTest, pastTheLastLineATapClearsAndFurtherTapsChangeNothing)
{
    play({"Only."});
    advance(10000);
    EXPECT_TRUE(text->advance(touch(engine::Phase::ended)));
    EXPECT_FALSE(text->raw_text);
    EXPECT_TRUE(text->text.empty());
    EXPECT_TRUE(text->advance(touch(engine::Phase::ended)));
    EXPECT_TRUE(text->text.empty());
    EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(TextTest, badCallsPrintTheirLineAndChangeNothing)
{
    EXPECT_FALSE(text->advance(touch(engine::Phase::ended)));
    text->loadScript(std::vector<std::string>{});
    text->loadScript(nlohmann::json{{"not", "a list"}});
    text->loadScript(nlohmann::json::parse(R"(["One.", 7])")); // a line that is no string plays empty
    EXPECT_EQ(text->script, (std::vector<std::string>{"One.", ""}));
    text->doCommands();
    EXPECT_EQ(errors(), (std::vector<std::string>{"ERROR: Called advance() but no script was found.",
                                                  "ERROR: Called loadScript() with an invalid table.",
                                                  "ERROR: Called loadScript() with an invalid table.",
                                                  "ERROR: Called doCommands() but the text object has no commands."}));
}

TEST_F(TextTest, pauseHoldsTheLineUntilResumed)
{
    play({"Paused here."});
    text->pause();
    const auto glyphs = text->text.size();
    advance(5000);
    EXPECT_EQ(text->text.size(), glyphs);
    EXPECT_FALSE(text->isVisible);
    EXPECT_FALSE(text->advance(touch(engine::Phase::ended)));
    text->resume();
    advance(5000);
    EXPECT_EQ(completedAt.size(), 1u);
    EXPECT_TRUE(text->isVisible);
}

TEST_F(TextTest, aFailedLockInTheLabelOrAGroupsOnlyLineMovesOn)
{
    module().commandList["lock"] = [this](TextObject& t, const std::optional<std::string>&) {
        ran.push_back("lock");
        t.locked = true;
    };
    play({"{lock}EIN: skipped", "{lock}{sound skipped}", "Hi {lock}there{sound kept}", "After."});
    // the label's lock skipped line 1, the groups line's lock skipped line 2 before its sound
    EXPECT_EQ(text->line, 3);
    EXPECT_EQ(*text->raw_text, "Hi there");
    advance(10000); // a lock in the typed part does nothing
    EXPECT_EQ(ran, (std::vector<std::string>{"lock", "lock", "lock", "sound kept"}));
    EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(TextTest, voiceBlipsOnEverySecondLetterOnTheVoiceChannel)
{
    storytest::writeWav(resources() / "audio" / "voices" / "test1.wav", 5);
    module().commandList["character"] = [this](TextObject& t, const std::optional<std::string>&) {
        t.voice = {engine().audio().loadSound((resources() / "audio/voices/test1.wav").string())};
    };
    auto& mixer = engine().audio();
    play({"{ein}ab c!d"});
    EXPECT_FALSE(mixer.isPlaying(2)); // a: position 1
    advance(d);                       // b: position 2
    EXPECT_TRUE(mixer.isPlaying(2));
    advance(d); // the space at 3, then c at 4 one delay later
    EXPECT_FALSE(mixer.isPlaying(2));
    advance(d);
    EXPECT_TRUE(mixer.isPlaying(2));
    advance(d + 200); // "!" at 5 came with the c and did not blip; the d at 6 does, after the pause
    EXPECT_TRUE(mixer.isPlaying(2));
}

TEST_F(TextTest, glyphsStartAtTheBoxCornerInTheLineColour)
{
    play({"H"});
    ASSERT_EQ(text->text.size(), 1u);
    const double s = module().textScale;
    EXPECT_DOUBLE_EQ(s, 0.45);
    const auto& h = *module().font->definition.glyph('H');
    const auto& glyph = *text->text[0];
    EXPECT_FLOAT_EQ(text->x, 256); // the text window is centred on the console
    EXPECT_FLOAT_EQ(text->y, 260 + 19.5f);
    EXPECT_NEAR(glyph.x, -227.5 + h.xoffset * s, 1e-4);
    EXPECT_NEAR(glyph.y, -19.5 + h.yoffset * s, 1e-4);
    EXPECT_NEAR(glyph.contentBounds().width(), h.width * s, 1e-3);
    EXPECT_FLOAT_EQ(glyph.fill.r, 1);
}

} // namespace
