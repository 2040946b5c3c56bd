/*
 * Plays a script as typed text: advance counts line up and hands that line to say, which clears
 * the old one, wraps the new one and starts typeStep, which then reschedules itself through a
 * timer. A step runs the command group at its position, blips, places the glyph and moves on,
 * until it passes the last character and calls textComplete. Commands can clear, advance or
 * destroy the object in the middle of a step, so the code that runs them holds a shared pointer
 * and compares m_generation, which clear raises, before it goes on with the line.
 */
#include "story/text.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/game.hpp"
#include "core/screen.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/speech.hpp"
#include "engine/platform/utf8.hpp"
#include "story/commands/presentation.hpp"
#include "story/font.hpp"
#include "story/markup.hpp"
#include "story/story.hpp"
#include "story/wrap.hpp"

namespace story {

namespace {

// An extra beat after a full stop, comma, semicolon, exclamation or question mark.
constexpr double kPauseAfterPunctuation = 200;

// The size test keeps multi-byte characters out, so a curly quote or a long dash counts as an
// ordinary character that can blip.
bool isSeparator(const std::string& c)
{
    static constexpr std::string_view kSeparators = " ,.;:+-=!?()\"";
    return c.size() == 1 && kSeparators.find(c[0]) != std::string_view::npos;
}

bool isPause(const std::string& c)
{
    return c.size() == 1 && std::string_view(",.;!?").find(c[0]) != std::string_view::npos;
}

// Lets typeStep drop the extra beat inside numbers: in "3.5" the point is followed by a digit and
// gets the plain delay.
bool isDigit(const std::string& c)
{
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

} // namespace

TextObject::TextObject(core::Game& game, std::weak_ptr<core::Screen> owner, bool isTextOnly, bool isMute)
    : target(std::move(owner)), textOnly(isTextOnly), mute(isMute), m_game(game)
{
    // say and placeGlyph dereference font without a test, so the story module must hold its font
    // before a text object is made.
    font = storyModule(game).font;
    myDelay = delay = game.data.hard.defaultDelay;
}

TextObject::~TextObject()
{
    timers.cancelAll();
}

// Null while the constructor runs, because no shared pointer owns the object yet. Callers keep the
// result in a local so that a command which destroys the object cannot free it under them.
std::shared_ptr<TextObject> TextObject::self()
{
    return std::static_pointer_cast<TextObject>(weak_from_this().lock());
}

void TextObject::loadScript(const std::vector<std::string>& lines)
{
    if (lines.empty()) {
        m_game.engine.log().error("ERROR: Called loadScript() with an invalid table.");
        return;
    }
    script = lines;
    line = 0;
    flags.saying = false;
}

void TextObject::loadScript(const nlohmann::json& lines)
{
    if (!lines.is_array() || lines.empty()) {
        m_game.engine.log().error("ERROR: Called loadScript() with an invalid table.");
        return;
    }
    std::vector<std::string> copy;
    // An entry that is not a string keeps its place as an empty line, so the numbering of the
    // lines after it does not shift.
    for (const auto& entry : lines)
        copy.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
    loadScript(copy);
}

bool TextObject::advance(const engine::TouchEvent& event, bool force)
{
    if (!force) {
        if (event.phase != engine::Phase::ended)
            return true;
        const auto& flagsOfTemp = m_game.data.temp.flags;
        if (flagsOfTemp.choosing || flagsOfTemp.suspended)
            return true;
    }
    return advance(force);
}

bool TextObject::advance(bool force)
{
    auto keep = self();
    if (!force) {
        if (script.empty()) {
            m_game.engine.log().error("ERROR: Called advance() but no script was found.");
            return false;
        }
        // A tap that arrives while a line types returns false, unlike the touches the event
        // overload swallows with true.
        if (flags.saying || flags.paused)
            return false;
    }
    const auto& list = storyModule(m_game).commandList;
    if (auto portrait = list.find("portrait"); portrait != list.end())
        portrait->second(*this, std::nullopt);
    ++line;
    if (line >= 1 && static_cast<std::size_t>(line) <= script.size())
        say(script[static_cast<std::size_t>(line) - 1]);
    else {
        clear();
        // The exact match lets scriptEnded run on the first step past the end; later taps count
        // line higher and just clear.
        if (scriptEnded && !script.empty() && static_cast<std::size_t>(line) == script.size() + 1)
            scriptEnded();
    }
    return true;
}

void TextObject::say(std::string_view scriptLine)
{
    auto keep = self();
    clear();
    // Pace, size and colour are reset here and not in clear, so changes made by the previous
    // line's commands do not leak into this one.
    myDelay = delay = m_game.data.hard.defaultDelay;
    textScale = 1;
    fillColor = core::Colour{};
    voiceFreq = 2;
    voiceRumble = 0;

    const Story& module = storyModule(m_game);
    const FontDefinition& definition = font->definition;
    const double s = module.textScale;
    // Wrapping happens before the line's commands run and measures at the module's scale, so a
    // command that changes textScale later does not move the line breaks.
    WrappedLine wrapped = wrapLine(parseMarkup(scriptLine),
                                   [&](std::string_view word) { return layoutTextBlock(definition, word, s).width; });
    raw_text = std::move(wrapped.raw_text);
    commands = std::move(wrapped.commands);
    remainder = std::move(wrapped.remainder);
    m_chars = engine::platform::utf8Characters(*raw_text);
    m_codes = engine::platform::utf8CodePoints(*raw_text);
    m_game.engine.speech().speak(*raw_text); // the shown words only: the commands are taken out above
    m_pen.emplace(definition, s);
    m_position = 1;
    prefetchNextLine();

    // The speaker label up to the first colon appears in one go, without blips or delays.
    const int count = static_cast<int>(m_chars.size());
    // In "Ann: hi" the colon has index 3, so last is 4: characters 1 to 4 are placed at once and
    // typing starts at position 5, the space.
    const auto colon = std::find(m_chars.begin(), m_chars.end(), ":");
    if (colon != m_chars.end()) {
        const int last = static_cast<int>(colon - m_chars.begin()) + 1;
        for (int k = 1; k <= last; ++k) {
            if (runGroupAt(k, true) == Outcome::stopped)
                return;
            // When the label is the whole shown text, typeStep starts beyond the last character
            // and would not reach its own carryOver.
            if (k == count)
                carryOver();
            placeGlyph(k);
        }
        m_position = last + 1;
    }
    if (count > 0) {
        flags.saying = true;
        typeStep();
    } else {
        // With nothing to type, saying stays false, so the next tap is accepted, and textComplete
        // is not called on this path.
        doCommands();
    }
}

void TextObject::prefetchNextLine()
{
    // The next line's pictures are decoded while this one types, so showing them does not stall a frame.
    if (textOnly || line < 0 || static_cast<std::size_t>(line) >= script.size())
        return;
    for (const std::string& path :
         picturesShownBy(storyModule(m_game).characters, script[static_cast<std::size_t>(line)]))
        if (m_game.engine.files().resourceExists(path))
            m_game.engine.display().prefetch(path);
}

// A remainder that has not been carried over yet is dropped with the line. The new m_generation
// tells a step or command loop still on the stack that its line is gone.
void TextObject::clear()
{
    const auto& list = storyModule(m_game).commandList;
    if (auto voiceCommand = list.find("voice"); voiceCommand != list.end())
        voiceCommand->second(*this, std::nullopt);
    timers.cancelAll();
    for (auto& glyph : text)
        glyph->removeSelf();
    text.clear();
    raw_text.reset();
    commands.clear();
    remainder.reset();
    m_chars.clear();
    m_codes.clear();
    m_pen.reset();
    m_position = 1;
    flags.saying = false;
    voiceFreq = 2;
    voiceRumble = 0;
    locked = false;
    ++m_generation;
}

void TextObject::destroy()
{
    // Leaving the display can drop the parent's reference, so this one keeps the object alive
    // until the method returns.
    auto keep = self();
    clear();
    script.clear();
    line = 0;
    removeSelf();
}

// Runs the groups in order of position and obeys a failed lock, which ends the loop and moves on
// to the next line.
void TextObject::doCommands()
{
    if (commands.empty()) {
        m_game.engine.log().error("ERROR: Called doCommands() but the text object has no commands.");
        return;
    }
    auto keep = self();
    const auto groups = commands; // a command may clear the line under our feet
    for (const auto& [position, group] : groups)
        if (runCommands(group, true) == Outcome::stopped)
            return;
}

// The position and glyphs stay as they are, and the paused flag makes an unforced advance refuse
// taps until resume.
void TextObject::pause()
{
    timers.pauseAll();
    isVisible = false;
    flags.paused = true;
}

void TextObject::resume()
{
    timers.resumeAll();
    isVisible = true;
    flags.paused = false;
}

void TextObject::runGroup(std::string_view group)
{
    auto keep = self();
    runCommands(group, false);
}

TextObject::Outcome TextObject::runGroupAt(int position, bool obeyLock)
{
    auto it = commands.find(position);
    if (it == commands.end())
        return Outcome::ran;
    // A copy, because a command in the group may clear the map that owns the string.
    const std::string group = it->second;
    return runCommands(group, obeyLock);
}

// Tags set the speaker through `character`; other words name commands; unknown ones are skipped. With
// obeyLock, a failed `lock` (any command but a tag) ends the line here and moves on to the next one.
TextObject::Outcome TextObject::runCommands(std::string_view group, bool obeyLock)
{
    const Story& module = storyModule(m_game);
    const unsigned generation = m_generation;
    for (const Command& command : splitCommands(group)) {
        const bool tag = module.characters.contains(command.name);
        auto it = module.commandList.find(tag ? std::string_view("character") : std::string_view(command.name));
        if (it == module.commandList.end())
            continue;
        // The tag's own name becomes part of the argument: "mira happy" reaches `character` as
        // "mira happy", and a bare "mira" as "mira " with a trailing space.
        if (tag)
            it->second(*this, command.name + " " + command.argument.value_or(""));
        else
            it->second(*this, command.argument);
        // The command cleared the line, so the rest of its group must not act on whatever replaced
        // it.
        if (m_generation != generation)
            return Outcome::stopped;
        if (obeyLock && !tag && locked) {
            // Called from say, this is not refused for typing, since saying is still false there.
            // The caller gets stopped whatever advance returns and leaves the old line alone.
            advance();
            return Outcome::stopped;
        }
    }
    return Outcome::ran;
}

void TextObject::typeStep()
{
    auto keep = self();
    // A run of different marks ("!?", "o.") comes out together: one turn of this loop per mark, never a
    // call per mark, so a line of 100,000 alternating marks costs no stack.
    for (;;) {
        const unsigned generation = m_generation;
        const int count = static_cast<int>(m_chars.size());
        const int k = m_position;
        // The group runs before its character is placed, so a colour, size or delay set there
        // already applies to that character. A failed lock does not end the line here, unlike in
        // the label.
        if (runGroupAt(k, false) == Outcome::stopped)
            return;
        // Done before the group at count + 1 runs, so a command there that advances finds the rest
        // as the next line.
        if (k == count)
            carryOver();
        if (k > count) {
            // Cleared before the callback, so that a handler may call advance without being
            // refused.
            flags.saying = false;
            if (textComplete)
                textComplete();
            return;
        }
        const std::string placed = m_chars[static_cast<std::size_t>(k) - 1];
        // With voiceFreq 2, positions 2, 4 and 6 blip unless a separator stands there. The test
        // for a positive value also guards the division.
        if (!voice.empty() && !isSeparator(placed) && voiceFreq > 0 && k % voiceFreq == 0) {
            blip(placed);
            if (m_generation != generation)
                return;
        }
        placeGlyph(k);
        m_position = k + 1;
        // In "Hi!?" the "i", "!" and "?" come out in one step, and the last adds the extra beat.
        // In "..." equal marks follow each other, so each dot takes a step of its own and just the
        // last one gets the beat.
        if (k < count) {
            const std::string& next = m_chars[static_cast<std::size_t>(k)];
            if (isSeparator(next) && next != " " && next != placed)
                continue;
            scheduleStep(delay + (isPause(placed) && !isPause(next) && !isDigit(next) ? kPauseAfterPunctuation : 0));
        } else {
            scheduleStep(delay + (isPause(placed) ? kPauseAfterPunctuation : 0));
        }
        return;
    }
}

void TextObject::scheduleStep(double ms)
{
    // A strong pointer here would keep the object alive through its own timer. The generation
    // stops a step whose line has been cleared in the meantime.
    std::weak_ptr<TextObject> weak = self();
    const unsigned generation = m_generation;
    timers.add("step", m_game.engine.timers().after(std::max(0.0, ms), [weak, generation] {
        if (auto object = weak.lock(); object && object->m_generation == generation)
            object->typeStep();
    }));
}

// The part that did not fit plays on the next tap, in the voice and colour of the same speaker.
void TextObject::carryOver()
{
    if (!remainder)
        return;
    std::string rest = std::move(*remainder);
    remainder.reset();
    // With the speaker "mira happy", the rest "and then" becomes "{mira happy}and then", so the
    // speaker is set again when it plays.
    if (character) {
        const auto close = rest.find('}');
        if (rest.starts_with("{") && close != std::string::npos)
            rest = rest.substr(0, close) + ", " + *character + rest.substr(close);
        else
            rest = "{" + *character + "}" + rest;
    }
    // Index line is the place right after the current line, so the next advance shows the rest
    // before the script goes on.
    const auto at = std::min(script.size(), static_cast<std::size_t>(std::max(line, 0)));
    script.insert(script.begin() + static_cast<std::ptrdiff_t>(at), std::move(rest));
}

void TextObject::blip(const std::string& placed)
{
    (void)placed;
    // The draw is used as a number from 1, hence the minus 1 below; voice must not be empty, which
    // typeStep checks.
    const int pick = m_game.engine.random().upTo(static_cast<int>(voice.size()));
    m_game.engine.audio().play(core::kVoiceChannel, voice[static_cast<std::size_t>(pick) - 1]);
    if (voiceRumble > 0) {
        const auto& list = storyModule(m_game).commandList;
        if (auto rumble = list.find("rumble"); rumble != list.end())
            rumble->second(*this, std::to_string(voiceRumble));
    }
}

void TextObject::placeGlyph(int position)
{
    if (!m_pen || position < 1 || position > static_cast<int>(m_chars.size()))
        return;
    const double s = storyModule(m_game).textScale;
    auto placed =
        m_pen->place(m_codes[static_cast<std::size_t>(position) - 1], s * textScale, kTextBoxWidth, kTextBoxHeight);
    // A character without a placed glyph adds no sprite, so text can be shorter than raw_text and
    // its indices are not positions.
    if (!placed || !font->sheet)
        return;
    // Font frames count from 0 and sequence frames from 1.
    engine::SequenceData glyph{.name = "glyph", .start = static_cast<int>(placed->frame) + 1, .count = 1};
    auto sprite = m_game.engine.display().newSprite(*this, font->sheet, {glyph});
    sprite->anchorX = 0;
    sprite->anchorY = 0;
    // The pen measures from the box's top left corner, the group from its centre: pen position 0,
    // 0 becomes -227.5, -19.5.
    sprite->x = static_cast<float>(placed->x - kTextBoxWidth / 2);
    sprite->y = static_cast<float>(placed->y - kTextBoxHeight / 2);
    // The sheet is cut in 1x units; the glyph is drawn at its font pixels times s and textScale.
    const auto& frame = font->definition.frames[placed->frame];
    if (frame.width > 0 && frame.height > 0) {
        sprite->xScale = static_cast<float>(placed->width * font->density / frame.width);
        sprite->yScale = static_cast<float>(placed->height * font->density / frame.height);
    }
    sprite->fill = core::toColor(fillColor);
    text.push_back(std::move(sprite));
}

std::shared_ptr<TextObject> newText(core::Game& game, std::weak_ptr<core::Screen> target, std::string_view fontName,
                                    bool textOnly, bool mute)
{
    (void)fontName;
    auto object = std::make_shared<TextObject>(game, std::move(target), textOnly, mute);
    engine::Group* parent =
        game.gfx.console ? static_cast<engine::Group*>(game.gfx.console.screen()) : &game.engine.display().stage();
    parent->insert(object);
    // The group sits on the box's centre: y is 250 + 10 + 19.5 = 279.5, which puts the top edge at
    // 260.
    object->x = kTextBoxX;
    object->y = kTextBoxY;
    object->background = game.engine.display().newRect(*object, 0, 0, static_cast<float>(kTextBoxWidth),
                                                       static_cast<float>(kTextBoxHeight));
    object->background->setFillColor(1, 1, 1, 0);
    return object;
}

// A null text leaves the callbacks already in parts as they were.
void holdForMenu(core::MenuParts& parts, const std::shared_ptr<TextObject>& text)
{
    if (!text)
        return;
    std::weak_ptr<TextObject> weak = text;
    parts.pauseText = [weak] {
        if (auto object = weak.lock())
            object->pause();
    };
    parts.resumeText = [weak] {
        if (auto object = weak.lock())
            object->resume();
    };
}

} // namespace story
