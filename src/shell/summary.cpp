/*
 * Runs the closing screen of an episode as a chain of pages inside one clipped window: scrolling
 * text, two status bars, a list of discoveries, then a countdown that switches off into the
 * console's minigame. Plain helpers in shell::summary work out texts, wrapping, bar moves and
 * clock glyphs; the Summary class turns their results into display objects. Taps and finished
 * animations lead to skip() or exit(), which use the page number to decide what follows. Building
 * pages also changes the saved state (stats, seen discoveries, the unlocked flag), so each page is
 * meant to be built once, in order.
 */
#include "shell/summary.hpp"

#include <algorithm>
#include <cmath>

#include "core/data.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/utility.hpp"
#include "engine/display/fonts.hpp"
#include "engine/engine.hpp"
#include "engine/numbers.hpp"
#include "progression/season.hpp"
#include "service/gamecenter.hpp"
#include "shell/console.hpp"

namespace shell::summary {

namespace {

// A line break is not blank here, so it stays inside its word and buildPage1 can split on it after
// wrapping.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Applies the "summary" and "discovery" texts an override table holds.
void applyTexts(Json& episode, const Json& texts)
{
    // A missing or non-string value leaves the episode's present text as it is, so a table may
    // hold just one of the two.
    if (const Json& summary = core::field(texts, "summary"); summary.is_string())
        episode["summary"] = summary;
    if (const Json& discovery = core::field(texts, "discovery"); discovery.is_string())
        episode["discovery"] = discovery;
}

// The variant key an override picks: the flag's truth, or the decision stored at [episode, scene].
std::string variantKey(const Json& state, const Json& entry)
{
    // A string in "flag" takes precedence: "choice" is then not looked at, and the key is the word
    // true or false.
    if (const Json& flag = core::field(entry, "flag"); flag.is_string())
        return core::flag(state, flag.get<std::string>()) ? "true" : "false";
    const Json& at = core::field(entry, "choice");
    // A malformed choice gives an empty key, which customize() takes to mean that no variant
    // applies.
    if (!at.is_array() || at.size() != 2 || !at[0].is_string())
        return "";
    // The scene may be stored as a number or as digits in a string; a string that doesn't parse,
    // or another type, counts as scene 0.
    int scene = 0;
    if (at[1].is_number_integer())
        scene = engine::jsonInteger<int>(at[1]);
    else if (at[1].is_string())
        scene = engine::parseWhole<int>(at[1].get<std::string>()).value_or(0);
    return core::choice(state, at[0].get<std::string>(), scene);
}

// Falls back to a default Colour when the entry is missing, has fewer than three elements or holds
// a non-number among the first three. Further elements are ignored.
core::Colour colourOf(const Json& state, std::string_view name)
{
    const Json& rgb = core::field(core::field(state, "colors"), name);
    if (!rgb.is_array() || rgb.size() < 3 || !rgb[0].is_number() || !rgb[1].is_number() || !rgb[2].is_number())
        return {};
    return {rgb[0].get<double>(), rgb[1].get<double>(), rgb[2].get<double>()};
}

// Compares the line as written in the data, with its '#' signs still in place, so a different
// random number doesn't make an old discovery look new.
bool shownBefore(const Json& discoveries, const std::string& line)
{
    return std::any_of(discoveries.begin(), discoveries.end(),
                       [&](const Json& seen) { return seen.is_string() && seen.get_ref<const std::string&>() == line; });
}

} // namespace

// Layers the texts in a fixed order: the entry's own, then those of the chosen variant, then the
// appended closing. Later layers win, and the closing is added to whichever summary is in place by
// then. Without a matching entry the episode stays untouched.
void customize(Json& state, const Json& overrides)
{
    const Json& entry = core::field(overrides, core::rawFlag(state));
    if (!entry.is_object())
        return;
    Json& episode = core::table(state, "episode");
    applyTexts(episode, entry);
    // The entry's plain texts have already been applied here, so an empty key still leaves the
    // episode with them.
    const std::string key = variantKey(state, entry);
    if (key.empty())
        return;
    if (const Json& variant = core::field(core::field(entry, "variants"), key); variant.is_object())
        applyTexts(episode, variant);
    if (const Json& closing = core::field(core::field(entry, "append"), key); closing.is_string())
        episode["summary"] = core::text(episode, "summary") + closing.get<std::string>();
}

// Cuts the text into words that carry their trailing blanks, so joining the pieces gives back the
// exact text. Leading blanks go to the first word: "  a b" becomes "  a " and "b". Empty text
// gives an empty list.
std::vector<std::string> summaryWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    std::string leading;
    while (i < text.size() && isBlank(text[i]))
        leading.push_back(text[i++]);
    while (i < text.size()) {
        // Moves the leading blanks into the first word; the clear() below makes the following
        // words start empty.
        std::string word = std::move(leading);
        leading.clear();
        while (i < text.size() && !isBlank(text[i]))
            word.push_back(text[i++]);
        while (i < text.size() && isBlank(text[i]))
            word.push_back(text[i++]);
        words.push_back(std::move(word));
    }
    if (!leading.empty()) // a text of blanks only
        words.push_back(std::move(leading));
    return words;
}

// Fills each line greedily and starts a new one when the next word would make it too wide.
// Trailing blanks count towards the width, and a word is never cut, so a very long one can exceed
// maxWidth. The result has at least one line, which is empty for empty text.
std::vector<std::string> wrapSummary(std::string_view text, const Measure& measure, float maxWidth)
{
    std::vector<std::string> lines(1);
    for (const std::string& word : summaryWords(text)) {
        if (measure(lines.back() + word) <= maxWidth)
            lines.back() += word;
        else
            lines.push_back(word);
    }
    return lines;
}

// Works out where a bar starts and ends, in whole points from 0 to 100, and how long it takes: 20
// ms a point but at least 500 ms. With stat 80 and change -50 it goes from 80 to 30 in 1000 ms;
// with 90 and 25 it stops at 100, and the 200 ms for 10 points are raised to 500.
BarMove barMove(double stat, double change)
{
    BarMove move;
    move.from = static_cast<int>(std::lround(std::clamp(stat, 0.0, 100.0)));
    move.to = static_cast<int>(std::lround(std::clamp(stat + change, 0.0, 100.0)));
    move.duration = std::max(std::abs(move.from - move.to) * 20.0, 500.0);
    return move;
}

// Maps a value to the mask's offset on the fill: 0 gives -440, 50 gives -220 and 100 gives 0.
// Values outside 0 to 100 are clamped, so the mask stays within that travel.
float barMaskX(double value)
{
    return static_cast<float>(-440.0 + 440.0 * std::clamp(value, 0.0, 100.0) / 100.0);
}

// Picks the lines of the discoveries page, at most four. The episode's own discovery comes first,
// then up to one unseen line from each group whose flag is set, and last the unlock line if one is
// due. It changes the state as it picks, so a second call would give a different page.
std::vector<DiscoveryLine> gatherDiscoveries(Json& state, const std::string& thisDiscovery,
                                             const std::map<std::string, std::vector<std::string>>& groups,
                                             const Pick& pick)
{
    std::vector<DiscoveryLine> page{{.text = thisDiscovery, .top = {}, .bottom = {}, .unlock = false}};
    const bool unlocked = core::flag(state, "unlocked");
    // Counts the line already on the page. With an unlock pending the groups stop at three, which
    // keeps the fourth place for the unlock line.
    const std::size_t full = unlocked ? 3 : 4;
    Json& seen = state["discoveries"];
    if (!seen.is_array())
        seen = Json::array();

    // The shuffled order decides which groups get a place when more of them qualify than fit.
    for (const auto* group : utility::shuffleKeyTable(groups, pick)) {
        const std::string& key = group->first;
        // Either flag admits the group, the plain key or the key with "fake" appended; the colour
        // below is looked up by the plain key in both cases.
        if (!core::flag(state, key) && !core::flag(state, key + "fake"))
            continue;
        for (const std::string& line : utility::shuffleTable(group->second, pick)) {
            if (shownBefore(seen, line))
                continue;
            const core::Colour colour = colourOf(state, key);
            page.push_back({.text = line, .top = colour, .bottom = colour, .unlock = false});
            // `seen` refers into the state, so the line is remembered there and later calls pass
            // over it. The break then ends this group's turn after one line.
            seen.push_back(line);
            break;
        }
        if (page.size() >= full)
            break;
    }

    if (unlocked) {
        page.push_back({.text = std::string(kUnlockLine),
                        .top = colourOf(state, "yellow"),
                        .bottom = colourOf(state, "gold"),
                        .unlock = true});
        // Cleared once the line is on the page, so the same unlock isn't announced again.
        core::setFlag(state, "unlocked", false);
    }
    return page;
}

// Puts the whole number in place of every '#', not one digit for each: "# of ##" with 12 becomes
// "12 of 1212".
std::string fillHashes(std::string_view text, int number)
{
    const std::string digits = std::to_string(number);
    std::string out;
    for (char c : text) {
        if (c == '#')
            out += digits;
        else
            out.push_back(c);
    }
    return out;
}

// Formats seconds as hours, minutes and seconds, each padded to two digits: 3725 reads 01:02:05.
// Zero or a negative value reads 00:00:00, the reading updateClock() compares with to stop. Hours
// aren't wrapped into days, so 360000 reads 100:00:00.
std::string clockReading(std::int64_t secondsLeft)
{
    if (secondsLeft <= 0)
        return "00:00:00";
    const std::int64_t hours = secondsLeft / 3600;
    const std::int64_t minutes = (secondsLeft - hours * 3600) / 60;
    const std::int64_t seconds = secondsLeft - hours * 3600 - minutes * 60;
    auto two = [](std::int64_t n) {
        std::string digits = std::to_string(n);
        if (digits.size() < 2)
            digits.insert(digits.begin(), '0');
        return digits;
    };
    return two(hours) + ":" + two(minutes) + ":" + two(seconds);
}

// Lays the reading out from left to right. Digits take frames 1 to 10, so '0' is frame 1, and the
// colon is frame 11; other characters are passed over. A digit moves x on by 42. A colon is drawn
// 15 to the left of x and moves it by 11, so "00:00" puts glyphs at 0, 42, 69, 95 and 137.
std::vector<ClockGlyph> clockGlyphs(std::string_view reading)
{
    std::vector<ClockGlyph> glyphs;
    float x = 0;
    for (char c : reading) {
        if (c >= '0' && c <= '9') {
            glyphs.push_back({.frame = c - '0' + 1, .x = x});
            x += 42;
        } else if (c == ':') {
            glyphs.push_back({.frame = 11, .x = x - 15});
            x += 11;
        }
    }
    return glyphs;
}

} // namespace shell::summary

namespace shell {

namespace {

constexpr float kWindowX = 256; // the scene window's centre, content units
constexpr float kWindowY = 128;
constexpr float kWindowWidth = 700;
constexpr float kWindowHeight = 256;
// Pages come in from this far below the window's centre and leave as far above it; at twice the
// window's height, a page of window height lies wholly outside at both ends.
constexpr float kPageTravel = 512;
constexpr engine::Millis kBlinkPeriod = 4000;
constexpr engine::Millis kScrollTime = 15000;
constexpr const char* kContinue = "Tap to continue.";

engine::Color colour(const core::Colour& c, float alpha = 1)
{
    return core::toColor(c, alpha);
}

} // namespace

Summary::Summary(core::Switcher& console) : m_console(console), m_game(console.game())
{
}

// Works only once a shared_ptr owns the object, so it can't be used in the constructor. That is
// why newSummary() does the setup after make_shared.
std::shared_ptr<Summary> Summary::self()
{
    return std::static_pointer_cast<Summary>(shared_from_this());
}

// Builds the screen in an order that matters: the overrides are applied before any text is read,
// the backdrop is made before the first page so that it lies behind, and buildPage1() comes last
// because it needs the window and the finished episode texts.
std::shared_ptr<Summary> newSummary(core::Switcher& console)
{
    core::Game& game = console.game();
    engine::Display& display = game.engine.display();
    auto summary = std::make_shared<Summary>(console);
    console.contents->insert(summary);
    summary->name = "summary";
    summary->window = display.newContainer(*summary, kWindowWidth, kWindowHeight);
    summary->window->x = kWindowX;
    summary->window->y = kWindowY;

    core::Json& state = game.data.state;
    // When the override data doesn't load, the episode keeps its own texts.
    if (auto overrides = game.data.load("data/summaries", core::Dir::resources))
        summary::customize(state, *overrides);
    // Kept apart from the state because the discoveries page reads it much later, after the season
    // calls in buildPage1() have run.
    summary->thisDiscovery = core::text(core::episode(state), "discovery");
    service::gamecenter::unlockAchievements(game);

    summary->startBackdrop();
    // Masks the window while the text scrolls; scrollEnded() takes the mask off again.
    summary->window->mask = display.newMask("images/summaryMask.png");
    if (console.buttons)
        console.buttons->dim({"all"});
    game.sound.music("gymnopedie");
    summary->buildPage1();
    return summary;
}

void installSummary(core::Switcher& console)
{
    console.constructors.summary = [](core::Switcher& c) { c.game().gfx.summary = newSummary(c); };
}

// Stops timers, transitions and sounds before the display objects go, so that no callback works on
// removed ones. This matters most for pageChange(), whose arrival callback holds a plain `this`.
void Summary::clear()
{
    timers.cancelAll();
    transitions.cancelAll();
    sounds.disposeAll();
    // An id of 0 means that no listener is registered; updateClock() and switchOff() may have
    // removed it already.
    if (m_frameListener) {
        m_game.engine.removeEnterFrameListener(m_frameListener);
        m_frameListener = 0;
    }
    if (caption) {
        caption->removeSelf(); // it lives on the console's strip
        caption.reset();
    }
    core::Screen::clear();
}

// Lays two copies of the picture side by side, each as wide as the window. With their left edges
// at -350 and 350, the first fills the window and the second waits just outside on the right.
void Summary::startBackdrop()
{
    engine::Display& display = m_game.engine.display();
    backdrop = display.newGroup(*window);
    backdrop->name = "backdrop";
    std::shared_ptr<engine::Image> fields[2];
    for (int i = 0; i < 2; ++i) {
        fields[i] = display.newImageRect(*backdrop, "images/Starfield.jpg", 700, 384);
        fields[i]->anchorX = 0;
        fields[i]->x = i == 0 ? -350 : 350;
    }
    // Added after the pictures, so it lies over them and darkens them by 70 %.
    auto dark = display.newRect(*backdrop, 0, 0, 700, 384);
    dark->setFillColor(0, 0, 0, 0.7f);
    // The copies drift left half a unit every 40 ms and wrap when the second reaches the window's left edge.
    std::weak_ptr<engine::Image> first = fields[0], second = fields[1];
    timers.add("backdrop", m_game.engine.timers().every(40, [first, second] {
        auto a = first.lock();
        auto b = second.lock();
        if (!a || !b)
            return;
        // At half a unit a tick the 700 units take 1400 ticks, or 56 seconds. Both copies are then
        // set back to their exact starting places, where the picture looks the same, so the jump
        // isn't seen.
        a->x -= 0.5f;
        b->x -= 0.5f;
        if (b->x <= -350) {
            a->x = -350;
            b->x = 350;
        }
    }));
}

// Replaces the strip's caption. The blink is cancelled because it was animating the old text
// object, and the new caption gets its own tap listener.
void Summary::newCaption(const std::string& text, bool shown)
{
    if (caption)
        caption->removeSelf();
    transitions.cancel("captionBlink");
    caption = m_game.gfx.centeredText(text);
    caption->name = "caption";
    caption->isVisible = shown;
    caption->addTapListener(tapHandler(&Summary::m_captionTap));
}

// Makes a listener that looks up the mode at the moment of the tap. Pages can therefore switch
// what a tap does by setting m_touchTap or m_captionTap, without adding or removing listeners.
// With the mode at none, or the summary gone, the listener returns false and does nothing.
engine::TapListener Summary::tapHandler(Tap Summary::*mode)
{
    std::weak_ptr<Summary> weak = self();
    return [weak, mode](const engine::TapEvent&) {
        auto summary = weak.lock();
        if (!summary || (*summary).*mode == Tap::none)
            return false;
        (*summary).*mode == Tap::skip ? summary->skip() : summary->exit();
        return true;
    };
}

void Summary::prompt()
{
    if (!caption)
        return;
    caption->setText(kContinue);
    blinkCaption();
}

// Blinks whatever text the caption has, unlike prompt(), which sets the text first. Visibility and
// alpha are reset so that a hidden or half-faded caption starts from full strength.
void Summary::blinkCaption()
{
    if (!caption)
        return;
    caption->isVisible = true;
    caption->alpha = 1;
    transitions.add("captionBlink", m_game.engine.transitions().to(caption, {.time = kBlinkPeriod,
                                                                            .alpha = 0.0f,
                                                                            .easing = engine::Easing::continuousLoop,
                                                                            .iterations = -1}));
}

// Lays an almost clear rectangle over the page's width to catch taps. It belongs to the page's
// group, so it slides and disappears with the page, and `touch` refers to the newest one.
void Summary::newTouch(engine::Group& page, float height)
{
    touch = m_game.engine.display().newRect(page, 0, 0, kWindowWidth, height);
    touch->name = "touch";
    touch->setFillColor(1, 1, 1, 0.01f);
    touch->addTapListener(tapHandler(&Summary::m_touchTap));
}

void Summary::buildPage1()
{
    engine::Display& display = m_game.engine.display();
    core::Data& data = m_game.data;
    page = 1;
    screen = display.newGroup(*window);
    screen->name = "page1";

    // The same options serve for measuring and for drawing, so the wrapped lines have the width
    // that was measured.
    const engine::TextOptions font{.font = "Quicksand Book", .fontSize = 20};
    auto measure = [&display, font](const std::string& line) {
        engine::TextOptions options = font;
        options.text = line;
        return display.fonts().measure(options).first;
    };
    const std::vector<std::string> lines =
        summary::wrapSummary(core::text(core::episode(data.state), "summary"), measure,
                             display.contentWidth() - 16);

    // A line break inside a word starts a row of its own; rows are 24 units apart.
    m_block = display.newGroup(*screen);
    m_block->name = "summaryText";
    int row = 0;
    for (const std::string& line : lines) {
        for (const std::string& part : utility::splitString(line, "\n")) {
            // The counter goes up once for each part, so both copies of a row share the same y.
            // Copy 0 is a black shadow one unit right and down; copy 1 is the white text, drawn
            // over it.
            const float y = 24.0f * static_cast<float>(row++) + static_cast<float>(data.hard.textFixY);
            for (int copy = 0; copy < 2; ++copy) {
                engine::TextOptions options = font;
                options.text = part;
                auto text = display.newText(*m_block, options);
                text->x = copy == 0 ? 1 : 0;
                text->y = copy == 0 ? y + 1 : y;
                text->setFillColor(copy == 0 ? 0 : 1, copy == 0 ? 0 : 1, copy == 0 ? 0 : 1);
            }
        }
    }
    const engine::Bounds box = m_block->localBounds();
    const float height = box.isEmpty() ? 0 : box.yMax - box.yMin;
    // Positions count from the window's centre, so the block starts at the lower edge, 128, and
    // moves up until its middle is near the centre. A text 240 high ends at -120. The time is the
    // same for every length, so longer texts scroll faster.
    m_block->y = kWindowHeight / 2;
    const float end = -height / 2;
    std::weak_ptr<Summary> weak = self();
    transitions.add("scroll", m_game.engine.transitions().to(m_block, {.time = kScrollTime, .y = end, .onComplete = [weak] {
                                                                           if (auto summary = weak.lock())
                                                                               summary->scrollEnded();
                                                                       }}));

    newCaption("Summary Of Events", true);
    newTouch(*screen, kWindowHeight);
    m_touchTap = m_captionTap = Tap::skip;

    // Runs after the summary has been laid out and thisDiscovery stored, so a change these calls
    // make to the episode can't alter either text.
    progression::season::next(m_game);
    progression::season::schedule(m_game);
}

// Reached from both the slow and the fast scroll. Setting the scroll to done is what lets the next
// tap in skip() go on to the status page.
void Summary::scrollEnded()
{
    m_scroll = Scroll::done;
    window->mask.reset();
    prompt();
}

// Moves the current page one step on. Taps call it, and so does a bar that has filled by itself,
// so both ways share the same bookkeeping.
void Summary::skip()
{
    std::weak_ptr<Summary> weak = self();
    if (page == 1) {
        // A tap during the fast scroll is ignored, so an impatient double tap doesn't jump past
        // the text.
        if (m_scroll == Scroll::fast)
            return;
        if (m_scroll == Scroll::slow) {
            m_game.sound.play("click");
            transitions.cancel("scroll");
            m_scroll = Scroll::fast;
            const engine::Bounds box = m_block->localBounds();
            const float height = box.isEmpty() ? 0 : box.yMax - box.yMin;
            const float end = -height / 2;
            // Covers the remaining way at 2 ms a unit: from 128 to -120 is 248 units, which takes
            // 496 ms.
            transitions.add("scroll", m_game.engine.transitions().to(
                                          m_block, {.time = std::abs(m_block->y - end) * 2,
                                                    .y = end,
                                                    .onComplete = [weak] {
                                                        if (auto summary = weak.lock())
                                                            summary->scrollEnded();
                                                    }}));
            return;
        }
        // Taps are switched off during the page change; the next page turns them on when it is
        // ready.
        m_touchTap = m_captionTap = Tap::none;
        m_game.sound.play("click");
        buildPage2();
    } else if (page == 2) {
        // m_bar is the bar now running, 0 or 1, and 2 means both are done. A tap or a finished bar
        // settles the current one and starts the next; after the second the prompt appears, and
        // the following tap leaves the page.
        if (m_bar < 2) {
            finishBar(m_bar);
            if (++m_bar < 2)
                startBar(m_bar);
            else
                prompt();
            return;
        }
        m_game.sound.play("click");
        m_touchTap = m_captionTap = Tap::none;
        buildPage3();
    } else if (page == 3) {
        m_game.sound.play("click");
        // Cancelled first, or the pending step could still fire after everything has been shown
        // here.
        timers.cancel("reveal");
        for (std::size_t i = 0; i < m_reveals.size(); ++i)
            if (!m_reveals[i].shown)
                reveal(i, false);
        for (std::size_t i = 0; i < m_reveals.size(); ++i) {
            // Lines revealed by earlier steps may still have their check marks in flight, so these
            // are brought to their end. The keys match the ones reveal() uses.
            transitions.get("fly" + std::to_string(i)).skipToEnd();
            transitions.get("flyCopy" + std::to_string(i)).skipToEnd();
        }
        prompt();
        m_touchTap = m_captionTap = Tap::none;
        // Leaving becomes possible a second later, so a quick second tap doesn't carry the player
        // past lines that have just appeared.
        timers.add("attachExit", m_game.engine.timers().after(1000, [weak] {
            if (auto summary = weak.lock())
                summary->m_touchTap = summary->m_captionTap = Tap::exit;
        }));
    }
}

// Leaves the discoveries for the clock, or the clock for the switch-off; on other pages it does
// nothing.
void Summary::exit()
{
    if (page == 4) {
        switchOff();
        return;
    }
    if (page != 3)
        return;
    m_game.sound.play("click");
    m_touchTap = m_captionTap = Tap::none;
    buildPage4();
}

// Slides the old page up and out while the new one rises from below. `screen` names the new page
// from the start; the old one is removed when the new one arrives, and then `arrived` runs.
void Summary::pageChange(const std::shared_ptr<engine::Group>& next, engine::Millis inTime,
                         std::function<void()> arrived)
{
    engine::Transitions& tweens = m_game.engine.transitions();
    std::shared_ptr<engine::Group> old = screen;
    screen = next;
    if (old)
        transitions.add("pageOut", tweens.to(old, {.time = 1000, .y = -kPageTravel, .easing = engine::Easing::inBack}));
    next->y = kPageTravel;
    std::weak_ptr<engine::Group> leaving = old;
    transitions.add("pageIn", tweens.to(next, {.time = inTime,
                                               .y = 0,
                                               .easing = engine::Easing::inBack,
                                               .onComplete = [this, leaving, arrived] {
                                                   if (auto gone = leaving.lock())
                                                       m_game.gfx.remove(gone);
                                                   arrived();
                                               }}));
}

void Summary::buildPage2()
{
    engine::Display& display = m_game.engine.display();
    core::Json& stats = core::table(m_game.data.state, "stats");
    page = 2;
    window->mask.reset();
    auto next = display.newGroup(*window);
    next->name = "page2";
    auto bars = display.newGroup(*next);
    bars->y = -48; // the pair centred: Hull at 0, Fuel at 96

    struct Which
    {
        const char* label;
        const char* stat;
        const char* change;
        const char* fill;
        float y;
    };
    const Which which[] = {{"Hull", "hull", "changeHull", "images/barHull.png", 0},
                           {"Fuel", "fuel", "changeFuel", "images/barFuel.png", 96}};
    for (int i = 0; i < 2; ++i) {
        const Which& bar = which[i];
        BarState& state = m_bars[i];
        state.move = summary::barMove(core::number(stats, bar.stat), core::number(stats, bar.change));
        // The change is used up and the new value stored before anything moves. The animation
        // reads the copy in state.move, so skipping it can't lose or repeat the change.
        stats[bar.change] = 0;
        stats[bar.stat] = state.move.to;
        // Compares the rounded and clamped ends, so a full bar that gains more stays silent.
        state.sound = state.move.to > state.move.from ? "pointsUp"
                      : state.move.to < state.move.from ? "pointsDown"
                                                        : nullptr;

        auto group = display.newGroup(*bars);
        group->name = bar.stat;
        group->y = bar.y;
        display.newImageRect(*group, "images/outputBar.png", 451, 41);
        state.fill = display.newImageRect(*group, bar.fill, 451, 41);
        state.fill->mask = display.newMask("images/barMask.png");
        // Shows the old value while the page slides in; startBar() moves the mask to the new one.
        state.fill->maskX = summary::barMaskX(state.move.from);
        for (int copy = 0; copy < 2; ++copy) {
            auto label = display.newText(*group, {.text = bar.label, .font = "Quicksand Bold", .fontSize = 24});
            label->x = copy == 0 ? 1 : 0;
            label->y = static_cast<float>(m_game.data.hard.textFixY);
            label->setFillColor(copy == 0 ? 0 : 1, copy == 0 ? 0 : 1, copy == 0 ? 0 : 1);
        }
    }
    m_bar = 0;
    newTouch(*next, 384);

    newCaption("Ship Status", false);
    std::weak_ptr<Summary> weak = self();
    pageChange(next, 1000, [weak] {
        auto summary = weak.lock();
        if (!summary)
            return;
        summary->caption->isVisible = true;
        // Taps stay off until this moment, shortly after the page has arrived, when the first bar
        // is also started.
        summary->timers.add("attach", summary->m_game.engine.timers().after(501, [weak] {
            auto later = weak.lock();
            if (!later)
                return;
            later->m_touchTap = later->m_captionTap = Tap::skip;
            later->startBar(0);
        }));
    });
}

// Waits half a second, then moves the mask over the time from barMove(). The sound starts with the
// movement, not with the delay, and completion goes through skip() to reach the next bar or the
// prompt.
void Summary::startBar(int index)
{
    BarState& bar = m_bars[index];
    const std::string key = index == 0 ? "hull" : "fuel";
    std::weak_ptr<Summary> weak = self();
    transitions.add(key, m_game.engine.transitions().to(
                             bar.fill, {.time = bar.move.duration,
                                        .delay = 500,
                                        .maskX = summary::barMaskX(bar.move.to),
                                        .onStart = [weak, index] {
                                            auto summary = weak.lock();
                                            if (!summary || !summary->m_bars[index].sound)
                                                return;
                                            summary->sounds.add("bar", summary->m_game.sound.play(
                                                                           summary->m_bars[index].sound, true));
                                        },
                                        .onComplete = [weak] {
                                            if (auto summary = weak.lock())
                                                summary->skip();
                                        }}));
}

// Cancelling leaves the mask wherever it was, so it is set to its final place explicitly. This
// also holds when the bar has just finished by itself.
void Summary::finishBar(int index)
{
    transitions.cancel(index == 0 ? "hull" : "fuel");
    sounds.cancel("bar");
    m_bars[index].fill->maskX = summary::barMaskX(m_bars[index].move.to);
}

void Summary::buildPage3()
{
    engine::Display& display = m_game.engine.display();
    core::Game& game = m_game;
    page = 3;
    auto pick = utility::picker(game.engine.random());
    // Kept as a member because revealStep() reads the unlock mark by index; m_reveals is filled in
    // the same order below and must stay parallel to it.
    discoveries = summary::gatherDiscoveries(game.data.state, thisDiscovery, game.data.hard.discoveries, pick);

    auto next = display.newGroup(*window);
    next->name = "page3";
    newTouch(*next, kWindowHeight);
    auto list = display.newGroup(*next);
    list->name = "discoveries";
    const float width = display.metrics().actualContentWidth - 96;
    float offset = 0;
    m_reveals.clear();
    for (const summary::DiscoveryLine& line : discoveries) {
        Reveal reveal;
        // One random number serves the whole line, so the shadow and the coloured text agree.
        const std::string text = summary::fillHashes(line.text, game.engine.random().range(2, 59));
        std::shared_ptr<engine::Text> shown;
        for (int copy = 0; copy < 2; ++copy) {
            auto label = display.newText(*list, {.text = text,
                                                 .width = width,
                                                 .font = "Quicksand Book",
                                                 .fontSize = 19,
                                                 .align = engine::Align::left});
            label->anchorY = 0;
            label->x = copy == 0 ? 1 : 0;
            label->y = offset + (copy == 0 ? 1 : 0);
            if (copy == 0)
                label->setFillColor(0, 0, 0);
            else
                label->setFillGradient(colour(line.top), colour(line.bottom));
            // Text and marks are built hidden so that the layout is complete before reveal() shows
            // them line by line.
            label->isVisible = false;
            reveal.parts.push_back(label);
            shown = label;
        }
        const std::string markPath = line.unlock ? "images/checkmark_star.png" : "images/checkmark.png";
        for (int copy = 0; copy < 2; ++copy) {
            auto mark = display.newImageRect(*list, markPath, 16, 16);
            mark->x = -width / 2 - 16 + (copy == 0 ? 1 : 0);
            // Labels hang from their top edge while the 16-unit mark is placed by its centre, so
            // adding 8 lines up the two tops.
            mark->y = offset + 8 + (copy == 0 ? 1 : 0);
            mark->fill = copy == 0 ? engine::Color{0, 0, 0, 1} : colour(line.top);
            mark->isVisible = false;
            reveal.parts.push_back(mark);
            (copy == 0 ? reveal.markCopy : reveal.mark) = mark;
        }
        offset += shown->height() + 16;
        m_reveals.push_back(std::move(reveal));
    }
    list->y = -(offset - 16) / 2;

    newCaption("Discoveries", false);
    // Set before the slide, so a tap can reveal everything while the page is still moving. The
    // timed step then finds nothing hidden and returns.
    m_touchTap = Tap::skip;
    m_captionTap = Tap::none;
    std::weak_ptr<Summary> weak = self();
    pageChange(next, 1000, [weak] {
        auto summary = weak.lock();
        if (!summary)
            return;
        summary->caption->isVisible = true;
        summary->timers.add("reveal", summary->m_game.engine.timers().after(750, [weak] {
            if (auto later = weak.lock())
                later->revealStep();
        }));
    });
}

// Shows one line with its shadow and marks. With flyIn the two marks also start 128 units up and
// to the right at 16 times their size and land in place within 250 ms.
void Summary::reveal(std::size_t index, bool flyIn)
{
    Reveal& line = m_reveals[index];
    line.shown = true;
    for (auto& part : line.parts)
        part->isVisible = true;
    if (!flyIn)
        return;
    engine::Transitions& tweens = m_game.engine.transitions();
    int n = 0;
    for (const auto& mark : {line.mark, line.markCopy}) {
        transitions.add((n++ == 0 ? "fly" : "flyCopy") + std::to_string(index),
                        tweens.from(mark, {.time = 250,
                                           .x = mark->x + 128,
                                           .y = mark->y - 128,
                                           .xScale = 16,
                                           .yScale = 16,
                                           .easing = engine::Easing::outSine}));
    }
}

// Shows the first hidden line and books the next step 1.5 seconds later. A full page of four
// therefore appears at 0.75, 2.25, 3.75 and 5.25 seconds after arrival. After the fourth the
// prompt appears and a tap leads on at once.
void Summary::revealStep()
{
    auto hidden = std::find_if(m_reveals.begin(), m_reveals.end(), [](const Reveal& r) { return !r.shown; });
    if (hidden == m_reveals.end())
        return; // fewer than four lines: the page waits for a tap
    const auto index = static_cast<std::size_t>(hidden - m_reveals.begin());
    // An unlock line in fourth place gets its own sound and appears without the flying marks.
    // Higher up, on a shorter page, it is revealed like the others.
    const bool unlockLast = index == 3 && discoveries[index].unlock;
    m_game.sound.play(unlockLast ? "fileUnlock" : "checkmark");
    reveal(index, !unlockLast);
    if (index < 3) {
        std::weak_ptr<Summary> weak = self();
        timers.add("reveal", m_game.engine.timers().after(1500, [weak] {
            if (auto summary = weak.lock())
                summary->revealStep();
        }));
        return;
    }
    prompt();
    m_touchTap = m_captionTap = Tap::exit;
}

void Summary::buildPage4()
{
    engine::Display& display = m_game.engine.display();
    page = 4;
    if (caption) {
        caption->removeSelf();
        caption.reset();
    }
    window->mask.reset();
    auto flat = display.newRect(*window, 0, 0, kWindowWidth, kWindowHeight);
    flat->name = "flat";
    flat->setFillColor(0.64f, 0.68f, 0.5f);
    // Put behind the backdrop, which covers it for now; it comes into view when switchOff()
    // removes the backdrop.
    flat->toBack();

    auto next = display.newGroup(*window);
    next->name = "page4";
    // The clock and its label are pixel art: nearest sampling for them only.
    const engine::Sampling before = display.defaultSampling();
    // Applies to what is created from here on, so the old default is put back after the label to
    // keep other images as they were.
    display.setDefaultSampling(engine::Sampling::nearest);
    auto sheet = display.newImageSheet("images/minigame/clock.png", {.frameWidth = 64, .frameHeight = 64, .numFrames = 11});
    clock = display.newGroup(*next);
    clock->name = "clock";
    m_reading = summary::clockReading(core::integer(core::episode(m_game.data.state), "time") - m_game.data.now());
    const std::vector<summary::ClockGlyph> glyphs = summary::clockGlyphs(m_reading);
    // The outer loop makes the shadows of the whole row first, so no shadow falls over a
    // neighbouring digit. Both lists end up in reading order, and updateClock() relies on equal
    // indices.
    for (int copy = 0; copy < 2; ++copy)
        for (const summary::ClockGlyph& glyph : glyphs) {
            auto sprite = display.newSprite(*clock, sheet, {{.name = "clock", .start = 1, .count = 11}});
            sprite->anchorX = 0;
            sprite->setFrame(glyph.frame);
            sprite->x = glyph.x + (copy == 0 ? 2 : 0);
            sprite->y = copy == 0 ? 2 : 0;
            sprite->alpha = 0.75f;
            if (copy == 0)
                sprite->setFillColor(0, 0, 0);
            (copy == 0 ? m_glyphCopies : m_glyphs).push_back(sprite);
        }
    const engine::Bounds row = clock->localBounds();
    if (!row.isEmpty())
        clock->x = -(row.xMin + row.xMax) / 2;
    auto label = display.newText(*next, {.text = "TIME UNTIL NEXT EVENT", .font = "Coder's Crux", .fontSize = 24});
    label->name = "clockText";
    label->anchorY = 1;
    // The digits are 64 high and centred, so their top is at -32; the label's lower edge sits 8
    // above that.
    label->y = -32 - 8;
    display.setDefaultSampling(before);

    std::weak_ptr<Summary> weak = self();
    // The clock already runs while the page slides in, but silently, because m_clockSound is set
    // 100 ms after arrival.
    m_frameListener = m_game.engine.addEnterFrameListener(
        [weak](engine::Millis) {
            if (auto summary = weak.lock())
                summary->updateClock();
        },
        weak);

    // Slides the pages like pageChange(), except that the old page isn't removed on arrival. It is
    // kept in m_pageOut, and switchOff() removes it.
    auto leaving = screen;
    screen = next;
    engine::Transitions& tweens = m_game.engine.transitions();
    if (leaving)
        transitions.add("pageOut",
                        tweens.to(leaving, {.time = 1000, .y = -kPageTravel, .easing = engine::Easing::inBack}));
    next->y = kPageTravel;
    transitions.add("pageIn", tweens.to(next, {.time = 1500,
                                               .y = 0,
                                               .easing = engine::Easing::inBack,
                                               .onComplete = [weak] {
                                                   auto summary = weak.lock();
                                                   if (!summary)
                                                       return;
                                                   summary->newCaption("Entering Standby Mode...", true);
                                                   summary->blinkCaption();
                                                   engine::Timers& timers = summary->m_game.engine.timers();
                                                   summary->timers.add("clockSound", timers.after(100, [weak] {
                                                       if (auto later = weak.lock())
                                                           later->m_clockSound = true;
                                                   }));
                                                   // The screen switches off by itself after five
                                                   // seconds; a tap on the page does the same sooner
                                                   // through exit().
                                                   summary->timers.add("switchOff", timers.after(5000, [weak] {
                                                       if (auto later = weak.lock())
                                                           later->switchOff();
                                                   }));
                                                   summary->newTouch(*summary->screen, kWindowHeight);
                                                   summary->m_touchTap = Tap::exit;
                                                   summary->m_captionTap = Tap::none;
                                               }}));
    m_pageOut = leaving;
}

// Runs every frame while the listener is registered. Bonus time is folded in before the remaining
// time is read, so it counts in the same frame.
void Summary::updateClock()
{
    core::Data& data = m_game.data;
    core::foldBonusTime(data.state);
    const std::string reading = summary::clockReading(core::integer(core::episode(data.state), "time") - data.now());
    // Many frames share one reading, so comparing the text gives one beep for each change instead
    // of one for each frame.
    if (reading != m_reading && m_clockSound)
        m_game.sound.play("beep1");
    m_reading = reading;
    const std::vector<summary::ClockGlyph> glyphs = summary::clockGlyphs(reading);
    // No sprites are added here, so the second bound keeps a reading that has grown longer within
    // those buildPage4() made.
    for (std::size_t i = 0; i < glyphs.size() && i < m_glyphs.size(); ++i) {
        m_glyphs[i]->setFrame(glyphs[i].frame);
        m_glyphCopies[i]->setFrame(glyphs[i].frame);
    }
    // At zero nothing more can change, so the listener takes itself off; the id is set to 0 so
    // that clear() and switchOff() don't remove it again.
    if (reading == "00:00:00" && m_frameListener) {
        m_game.engine.removeEnterFrameListener(m_frameListener);
        m_frameListener = 0;
    }
}

// Plays the switch-off and hands over to the console. Both the timer and a tap can call it; the
// page check together with the move to 5 makes the second call do nothing.
void Summary::switchOff()
{
    if (page != 4)
        return;
    page = 5;
    engine::Display& display = m_game.engine.display();
    m_touchTap = m_captionTap = Tap::none;
    if (auto old = m_pageOut.lock())
        m_game.gfx.remove(old);
    if (caption) {
        caption->removeSelf();
        caption.reset();
    }
    // Everything still running is stopped before the picture is taken. The squash, its sound and
    // the timers below are added afterwards, so they aren't caught by this.
    timers.cancelAll();
    transitions.cancelAll();
    sounds.disposeAll();
    m_game.engine.audio().stop(0);

    const engine::Bounds box = window->contentBounds();
    // Takes a still of the window while page and backdrop are still there. Both are removed below,
    // leaving the still over the flat colour, so one object can be squashed in their place.
    screenCap = display.captureBounds(*window, box);
    screenCap->name = "screenCap";
    screenCap->x = 0;
    screenCap->y = 0;
    if (m_frameListener) {
        m_game.engine.removeEnterFrameListener(m_frameListener);
        m_frameListener = 0;
    }
    m_game.gfx.remove(screen);
    screen.reset();
    clock.reset();
    m_game.gfx.remove(backdrop);
    backdrop.reset();

    engine::Timers& clockTimers = m_game.engine.timers();
    // Shrinks the still to 0.002 of its height, about half a unit for a window 256 high, so it
    // collapses into a thin line.
    transitions.add("squash", m_game.engine.transitions().to(screenCap, {.time = 100, .yScale = 0.002f,
                                                                          .easing = engine::Easing::outExpo}));
    m_game.sound.play("audio/minigame/switchOff.mp3");
    std::weak_ptr<Summary> weak = self();
    // Fires as the squash ends: the line turns black, and a random number of black lines one unit
    // thick is scattered within 32 units of the centre.
    timers.add("glitch", clockTimers.after(100, [weak] {
        auto summary = weak.lock();
        if (!summary || !summary->screenCap)
            return;
        engine::Display& d = summary->m_game.engine.display();
        engine::Random& random = summary->m_game.engine.random();
        summary->screenCap->setFillColor(0, 0, 0);
        auto lines = d.newGroup(*summary->window);
        lines->name = "glitchyLines";
        for (int i = 0, n = random.range(1, 16); i < n; ++i) {
            auto line = d.newRect(*lines, 0, static_cast<float>(random.range(-32, 32)), kWindowWidth, 1);
            line->setFillColor(0, 0, 0);
        }
        summary->m_glitchyLines = lines;
    }));
    // Takes away the lines and the squashed still, which leaves the flat colour alone until the
    // handover half a second later.
    timers.add("blank", clockTimers.after(500, [weak] {
        auto summary = weak.lock();
        if (!summary)
            return;
        summary->m_game.gfx.remove(summary->m_glitchyLines);
        summary->m_glitchyLines.reset();
        summary->m_game.gfx.remove(summary->screenCap);
        summary->screenCap.reset();
    }));
    // A local reference lets the callback reach the switcher without holding `this`. The weak
    // check keeps no owner alive during the call, so minigame() is free to drop the summary.
    core::Switcher& console = m_console;
    timers.add("waitingRoom", clockTimers.after(1000, [weak, &console] {
        if (weak.lock())
            console.minigame();
    }));
}

} // namespace shell
