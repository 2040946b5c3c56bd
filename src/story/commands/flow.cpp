// The story-flow and state commands: holding the script, conditions, story flags, fuel and hull, the crew's
// connections, and the ends of scenes, episodes and seasons.

#include "story/commands/flow.hpp"

#include <cctype>
#include <set>

#include "core/crew.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "core/utility.hpp"
#include "engine/engine.hpp"
#include "engine/numbers.hpp"
#include "engine/platform/notifications.hpp"
#include "progression/season.hpp"
#include "progression/unlock.hpp"
#include "service/gamecenter.hpp"
#include "story/commands/choice.hpp"
#include "story/commands/commandList.hpp"
#include "story/commands/presentation.hpp"
#include "story/game.hpp"
#include "story/markup.hpp"
#include "story/story.hpp"
#include "story/text.hpp"

namespace story {

namespace {

using core::Json;

// Callers pass runs of digits only, so a real result is never negative and -1 is free to mean "no
// such number".
int wholeNumber(std::string_view digits)
{
    // A run of digits too long for an int names no episode; it cannot match anything.
    return engine::parseWhole<int>(digits).value_or(-1);
}

// Looks up what the document has recorded for one scene: its "choices", then the episode, then the
// scene. The result is a reference, so use it at once, while the document is unchanged.
const Json& sceneEntry(const Json& document, const SceneReference& reference)
{
    const int season = wholeNumber(reference.season);
    const int episode = wholeNumber(reference.episode);
    const int scene = wholeNumber(reference.scene);
    // Static because a reference to it is returned; a local would be gone by then. It is a JSON
    // null, so it equals neither a decision string nor true, and a lock on it does not hold unless
    // negated.
    static const Json none;
    if (season < 0 || episode < 0 || scene < 0)
        return none;
    return core::field(core::field(core::field(document, "choices"), core::makeEpisodeFlag(season, episode)),
                       core::sceneKey(scene));
}

// Length of the run of characters from `from` that satisfy `is`. It is 0 when `from` is at or past
// the end, so callers may pass the position after a final dash without checking it.
std::size_t runOf(std::string_view text, std::size_t from, int (*is)(int))
{
    std::size_t at = from;
    // The ctype functions are undefined for negative values other than EOF, and a plain char can
    // be negative for accented letters, hence the cast.
    while (at < text.size() && is(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    return at - from;
}

} // namespace

// Strips the leading marks, then tests what remains as a decision, a recorded scene or a plain
// flag. For example "!$intro" becomes a negated test of the flag "intro" in the settings, and
// "$!intro" means the same.
bool lockHolds(std::string_view condition, const Json& state, const Json& settings)
{
    bool inSettings = false;
    bool starred = false;
    bool negated = false;
    std::string test(condition);
    // The marks may come in any order, but each is taken only once: "!!a" is a negated test of a
    // flag named "!a". Each pass either strips one character or ends the loop.
    for (bool changed = true; changed && !test.empty();) {
        changed = true;
        if (test[0] == '$' && !inSettings)
            inSettings = true;
        else if (test[0] == '*' && !starred)
            starred = true;
        else if (test[0] == '!' && !negated)
            negated = true;
        else
            changed = false;
        if (changed)
            test.erase(0, 1);
    }
    const Json& document = inSettings ? settings : state;

    bool holds = false;
    // The form with a value must be tried first, because the plain form ignores what follows the
    // scene number and would match it too. "1-2-3-left" holds when the entry is the string "left";
    // "1-2-3" holds only when the entry is exactly true, so a stored decision does not satisfy it.
    if (auto decision = findSceneReference(test, true)) {
        const Json& entry = sceneEntry(document, *decision);
        holds = entry.is_string() && entry.get<std::string>() == decision->value;
    } else if (auto recorded = findSceneReference(test, false)) {
        holds = sceneEntry(document, *recorded) == Json(true);
    } else {
        holds = core::flag(document, test);
    }
    // Missing entries have given false by now, so a negated condition holds for a scene the player
    // has no record of.
    return negated ? !holds : holds;
}

// Finds season-episode-scene anywhere in the text, with a dash and letters after it when
// `withValue` is set. In "x12-3-4-yes" that gives "12", "3", "4" and "yes". The parts are views
// into `text`, which must outlive the result.
std::optional<SceneReference> findSceneReference(std::string_view text, bool withValue)
{
    // The leftmost match starts where a run of digits starts: a start inside the run leads on the same way.
    for (std::size_t start = 0; start < text.size(); ++start) {
        if (!std::isdigit(static_cast<unsigned char>(text[start])) ||
            (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))))
            continue;
        SceneReference found;
        std::size_t at = start;
        bool whole = true;
        // The season starts the match, so only the episode and the scene must have a dash before
        // them. A missing dash or an empty run abandons this start, and the search goes on from
        // the next run of digits.
        for (std::string_view* part : {&found.season, &found.episode, &found.scene}) {
            if (part != &found.season) {
                if (at >= text.size() || text[at] != '-') {
                    whole = false;
                    break;
                }
                ++at;
            }
            const std::size_t length = runOf(text, at, std::isdigit);
            if (length == 0) {
                whole = false;
                break;
            }
            *part = text.substr(at, length);
            at += length;
        }
        if (!whole)
            continue;
        if (!withValue)
            return found;
        if (at < text.size() && text[at] == '-') {
            // A failed value does not end the search. In "1-2-3-4-go" the start at 1 finds a digit
            // where letters are needed, and the start at 2 then gives scene 2-3-4 with the value
            // "go". The value stops at the first character that is not a letter.
            if (const std::size_t length = runOf(text, at + 1, std::isalpha); length > 0) {
                found.value = text.substr(at + 1, length);
                return found;
            }
        }
    }
    return std::nullopt;
}

// Tells whether a command takes the player out of the scene. A listed special effect counts on any
// line; the other commands count only on the last line of the script.
bool leavesScene(std::string_view command, const std::optional<std::string>& argument, bool lastLine)
{
    static const std::set<std::string, std::less<>> leavingEffects = {
        "s3e2a", "s3e2b",    "s3e2c",     "s3e2d",       "commandLine",  "builders",
        "sarge", "oldEarth", "skipScene", "epilogueEIN", "epilogueROSIE"};
    // Only the part before the first dash names the effect, so "skipScene-5" is looked up as
    // "skipScene". Without a dash, find gives npos and the whole argument is used.
    if (command == "specialFX" && argument)
        return leavingEffects.contains(std::string_view(*argument).substr(0, argument->find('-')));
    return lastLine && (command == "choice" || command == "end" || command == "credits" || command == "finalPhoneOS" ||
                        command == "phoneos2");
}

bool scriptLeavesScene(const std::vector<std::string>& script)
{
    // One line may hold several groups and one group several commands, so each is tested. The last
    // line is the one where i + 1 equals the size; an empty script never leaves.
    for (std::size_t i = 0; i < script.size(); ++i)
        for (const auto& [position, group] : parseMarkup(script[i]).commands)
            for (const auto& command : splitCommands(group))
                if (leavesScene(command.name, command.argument, i + 1 == script.size()))
                    return true;
    return false;
}

// Splits a `flag` argument into a name and a direction: "met" sets "met", "-met" removes it. After
// a leading dash all dashes are dropped, so "-a-b" names "ab", while "a-b" keeps its dash. A lone
// "-" gives an empty name, which `flag` ignores.
FlagChange flagChange(std::string_view argument)
{
    FlagChange change;
    if (argument.starts_with('-')) {
        change.remove = true;
        for (char c : argument)
            if (c != '-')
                change.name.push_back(c);
    } else {
        change.name = std::string(argument);
    }
    return change;
}

// Changes only the state in memory, so the caller must save it afterwards. The mark sits in the
// same table as the episode's scene entries, so code that walks those entries has to allow for the
// "completed" key.
void markCompleted(Json& state, std::string_view episodeFlag)
{
    for (std::string_view records : {"choices", "choices_strict"})
        core::table(core::table(state, records), episodeFlag)["completed"] = true;
}

namespace {

using Argument = std::optional<std::string>;
constexpr engine::Millis kDefaultWait = 2000;
constexpr engine::Millis kStatic = 1000;

// The console, or null in a test without one (then the hand-overs do nothing).
core::Switcher* console(core::Game& game)
{
    return game.gfx.console ? game.gfx.console.get().get() : nullptr;
}

// The static for a second, all audio stopped, then `next`.
void staticThen(core::Game& game, std::function<void()> next, std::string_view colour = "")
{
    if (auto* frame = console(game))
        frame->staticTransition(static_cast<int>(kStatic), std::move(next), false, colour);
}

// A timer of the text's screen (the text's own when it plays on another kind of screen).
void screenTimer(TextObject& text, const std::string& name, engine::Millis ms, std::function<void()> callback)
{
    auto timer = text.game().engine.timers().after(ms, std::move(callback));
    if (StoryScreen* screen = storyScreenOf(text))
        screen->timers.add(name, timer);
    else
        text.timers.add(name, timer);
}

// Holds taps for the given time and then moves the text on by itself. The text must be owned by a
// shared_ptr, since shared_from_this is used here.
void wait(TextObject& text, const Argument& argument)
{
    const engine::Millis ms = firstNumber(argument.value_or("")).value_or(kDefaultWait);
    core::Game& game = text.game();
    game.data.temp.flags.suspended = true;
    std::weak_ptr<TextObject> weak = std::static_pointer_cast<TextObject>(text.shared_from_this());
    text.timers.add("wait", game.engine.timers().after(ms, [weak, &game] {
        // Released before the text is looked up, so taps come back even if the text has gone
        // meanwhile. It also comes before advance, so that a new hold set during that call is not
        // undone.
        game.data.temp.flags.suspended = false;
        if (auto self = weak.lock())
            self->advance();
    }));
}

// Only ever sets `locked` and never clears it, so with several locks on one text a single failing
// condition is enough.
void lock(TextObject& text, const Argument& argument)
{
    const core::Data& data = text.game().data;
    if (!lockHolds(argument.value_or(""), data.state, data.settings))
        text.locked = true;
}

void flag(TextObject& text, const Argument& argument)
{
    const FlagChange change = flagChange(argument.value_or(""));
    if (change.name.empty())
        return;
    core::Data& data = text.game().data;
    if (change.remove)
        core::clearFlag(data.state, change.name);
    else
        core::setFlag(data.state, change.name);
    data.saveState();
}

// Adds to the running total of a stat and saves: with 10 stored, an amount of 5 leaves 15. An
// argument without a number changes and saves nothing.
void addToStat(TextObject& text, const Argument& argument, const char* stat)
{
    const auto amount = firstNumber(argument.value_or(""));
    if (!amount)
        return;
    core::Data& data = text.game().data;
    core::Json& stats = core::table(data.state, "stats");
    stats[stat] = core::numberValue(core::number(stats, stat) + *amount);
    data.saveState();
}

void fuel(TextObject& text, const Argument& argument)
{
    addToStat(text, argument, "changeFuel");
}

void hull(TextObject& text, const Argument& argument)
{
    addToStat(text, argument, "changeHull");
}

// Splits "ein/rosie" into its keys. Empty pieces are dropped so that no flag with an empty name is
// set or cleared; a missing argument gives no keys at all.
std::vector<std::string> crewKeys(const Argument& argument)
{
    std::vector<std::string> keys;
    for (auto& key : utility::splitString(argument.value_or(""), "/"))
        if (!key.empty())
            keys.push_back(std::move(key));
    return keys;
}

// Connecting shows the crew's buttons (faded in, or at once when quiet); taps wait until it is done.
void connectCrew(TextObject& text, const Argument& argument, bool quiet)
{
    core::Game& game = text.game();
    if (!quiet)
        runCommand(text, "sound", "lightsOn");
    auto* frame = console(game);
    for (const auto& key : crewKeys(argument)) {
        // The flag is set even without a console, and before the buttons are refreshed. The
        // button's alpha is set only after that refresh, so the fade starts from 0.
        core::setFlag(game.data.state, key);
        if (!frame)
            continue;
        frame->showHideCharacterButtons();
        if (auto button = frame->buttons ? frame->buttons->button(core::greyButton(key)) : nullptr) {
            button->alpha = quiet ? 1.0f : 0.0f;
            if (!quiet)
                frame->transitions.add(core::greyButton(key) + "Connect",
                                       game.engine.transitions().to(button, {.time = 300, .alpha = 1.0f}));
        }
    }
    game.data.saveState();
    game.data.temp.flags.suspended = true;
    // 350 ms outlasts the 300 ms fade, so taps return only when the buttons are fully shown. The
    // two times must be changed together.
    screenTimer(text, "showHideCharacterButtons", quiet ? 100 : 350,
                [&game] { game.data.temp.flags.suspended = false; });
}

// The reverse of connectCrew, with the refresh at the end: the buttons fade first, and
// showHideCharacterButtons runs from the timer at 350 ms, after the 300 ms fade. The flags are
// cleared and saved at once, without waiting for the fade.
void disconnectCrew(TextObject& text, const Argument& argument, bool quiet)
{
    core::Game& game = text.game();
    if (!quiet)
        runCommand(text, "sound", "powerDown");
    auto* frame = console(game);
    for (const auto& key : crewKeys(argument)) {
        if (auto button = frame && frame->buttons ? frame->buttons->button(core::greyButton(key)) : nullptr) {
            if (quiet)
                button->alpha = 0;
            else
                frame->transitions.add(core::greyButton(key) + "Connect",
                                       game.engine.transitions().to(button, {.time = 300, .alpha = 0.0f}));
        }
        core::clearFlag(game.data.state, key);
    }
    game.data.saveState();
    game.data.temp.flags.suspended = true;
    screenTimer(text, "showHideCharacterButtons", quiet ? 100 : 350, [&game] {
        // The console is fetched again because the timer fires after this function has returned,
        // and it may be null.
        if (auto* frame = console(game))
            frame->showHideCharacterButtons();
        game.data.temp.flags.suspended = false;
    });
}

void connect(TextObject& text, const Argument& argument)
{
    connectCrew(text, argument, false);
}
void connectQuietly(TextObject& text, const Argument& argument)
{
    connectCrew(text, argument, true);
}
void disconnect(TextObject& text, const Argument& argument)
{
    disconnectCrew(text, argument, false);
}
void disconnectQuietly(TextObject& text, const Argument& argument)
{
    disconnectCrew(text, argument, true);
}

// Removes crew members abruptly: unlike disconnectCrew there is no button fade and no hold on
// taps, so the buttons are refreshed straight after the flags are cleared. The bare "20" gives the
// explosion a rumble of 20 instead of the default 40.
void eject(TextObject& text, const Argument& argument)
{
    core::Game& game = text.game();
    runCommand(text, "explosion", "20");
    StoryScreen* screen = storyScreenOf(text);
    for (const auto& key : crewKeys(argument)) {
        // The portrait fades only if the speaker is the one ejected. The key may stand anywhere in
        // the character's name, so "rosie" also matches "rosieAngry".
        if (text.character && text.character->find(key) != std::string::npos && screen && screen->portrait)
            runCommand(text, "transform", "fadeOut");
        core::clearFlag(game.data.state, key);
    }
    game.data.saveState();
    if (auto* frame = console(game))
        frame->showHideCharacterButtons();
}

// The state, written as save.json and as copy.json, and the copy taken from it.
void takeCopy(core::Data& data)
{
    data.saveState();
    data.save(data.state, core::kCopyFile);
    data.copy =
        core::Json{{"choices", core::field(data.state, "choices")}, {"flags", core::field(data.state, "flags")}};
}

// The flag goes into both documents, so a lock can test it with or without "$". Nothing is written
// here; the caller must save the state and the settings.
void finishSeason(core::Data& data, const char* flagName)
{
    core::setFlag(data.state, flagName);
    core::setFlag(data.settings, flagName);
}

void end(TextObject& text, const Argument& argument)
{
    core::Game& game = text.game();
    core::Data& data = game.data;
    const std::string form = argument.value_or("");
    // Taken by value before anything below changes the state, so the completed mark goes to the
    // episode that was playing when the command ran.
    const std::string episode = core::episodeFlag(data.state);
    if (form == "season2") {
        markCompleted(data.state, episode);
        finishSeason(data, "finishedSeason2");
        takeCopy(data);
        data.saveSettings();
        core::table(data.state, "flags")["endEpisode"] = false;
        core::clearFlag(data.state, "skipToScene");
        // takeCopy ran before the two flag changes above, so the copy in memory is built again to
        // include them. copy.json keeps the flags as they were before; save.json is written again
        // below.
        data.copy =
            core::Json{{"choices", core::field(data.state, "choices")}, {"flags", core::field(data.state, "flags")}};
        data.saveState();
        data.temp.flags.suspended = false;
        staticThen(game, [&game] {
            if (auto* frame = console(game))
                frame->shop("minigame", "justFinishedSeason2");
        });
        return;
    }
    if (form == "scene") {
        data.temp.flags.suspended = true;
        // The move to the next scene happens inside the callback, not when the command runs: scene
        // 4 becomes 5 and "choice" goes to "all" just before the minigame opens.
        staticThen(game, [&game] {
            core::Json& record = core::table(game.data.state, "episode");
            record["choice"] = "all";
            record["sceneNumber"] = core::sceneNumber(game.data.state) + 1;
            progression::season::schedule(game);
            if (auto* frame = console(game))
                frame->minigame();
        });
        return;
    }
    // The returned tables are not used; the calls make sure both records have a table for this
    // episode before unlock runs.
    for (std::string_view records : {"choices", "choices_strict"})
        core::table(core::table(data.state, records), episode);
    progression::unlock(game);
    core::setFlag(data.state, "endEpisode");
    core::clearFlag(data.state, "skipToScene");
    markCompleted(data.state, episode);
    data.saveState();
    if (form == "choice") {
        // The cast gives null both for a screen of another kind and for no story screen, and then
        // nothing opens. The episode has already been marked and saved, and no static plays on
        // this path.
        if (auto* scene = dynamic_cast<Scene*>(storyScreenOf(text)))
            scene->openChoice(false);
        return;
    }
    staticThen(game, [&game] {
        if (auto* frame = console(game))
            frame->summary();
    });
}

// The copy.json of an earlier playthrough that reached season 2 is kept.
bool copyReachedSeason2(core::Data& data)
{
    // Only a string entry for a scene of s2e1 counts as having reached season 2. A table holding
    // just "completed", or scenes recorded as true, does not, and neither does a missing file.
    auto copy = data.load(core::kCopyFile);
    if (!copy)
        return false;
    const core::Json& record = core::field(core::field(*copy, "choices"), "s2e1");
    if (!record.is_object())
        return false;
    for (const auto& [scene, decision] : record.items())
        if (scene != "completed" && decision.is_string())
            return true;
    return false;
}

// Does the bookkeeping of a finished season before the credits roll, and leaves the move to the
// next screen to `completion`. Notifications and the badge are cleared for any argument.
void credits(TextObject& text, const Argument& argument)
{
    core::Game& game = text.game();
    core::Data& data = game.data;
    game.engine.notifications().cancelAll();
    game.engine.notifications().setBadge(0);
    const std::string form = argument.value_or("");
    // Stays empty for any argument other than the two seasons. Calling an empty std::function
    // throws, so whoever receives it must test it first.
    std::function<void()> completion;
    if (form == "season1") {
        finishSeason(data, "finishedSeason1");
        data.saveState();
        markCompleted(data.state, "s1e10");
        if (!copyReachedSeason2(data))
            takeCopy(data);
        data.saveSettings();
        service::gamecenter::unlockAchievements(game);
        // When an earlier copy is kept, takeCopy has not run, and this save is the one that writes
        // the completed mark of s1e10.
        data.saveState();
        completion = [&game] {
            game.data.temp.flags.suspended = false;
            staticThen(game, [&game] {
                if (auto* frame = console(game))
                    frame->shop("minigame", "justFinishedSeason1");
            });
        };
    } else if (form == "season2") {
        for (const char* crew : {"ein", "rosie", "sarge", "null", "lacie"})
            core::clearFlag(data.state, crew);
        markCompleted(data.state, "s2e12");
        progression::season::next(game);
        service::gamecenter::unlockAchievements(game);
        progression::unlock(game);
        // Must be read after season::next, which may have moved the state to another episode. If
        // the state now stands at s2e13 the story goes on to the minigame; otherwise season 2 is
        // finished, copied and followed by the shop.
        const bool onward = core::episodeFlag(data.state) == "s2e13";
        if (onward) {
            progression::season::schedule(game);
        } else {
            finishSeason(data, "finishedSeason2");
            takeCopy(data);
            data.saveSettings();
        }
        data.saveState();
        // `onward` is captured by value because the credits end long after this function has
        // returned.
        completion = [&game, onward] {
            game.data.temp.flags.suspended = false;
            staticThen(game, [&game, onward] {
                if (auto* frame = console(game)) {
                    if (onward)
                        frame->minigame();
                    else
                        frame->shop("minigame", "justFinishedSeason2");
                }
            });
        };
    }
    if (auto* frame = console(game))
        frame->credits(std::move(completion));
}

// The argument is passed on as the colour of the static; without one the colour is empty, as in
// the other hand-overs.
void finalPhoneOS(TextObject& text, const Argument& argument)
{
    core::Game& game = text.game();
    markCompleted(game.data.state, "s3e15");
    service::gamecenter::unlockAchievements(game);
    game.data.saveState();
    staticThen(
        game,
        [&game] {
            if (auto* frame = console(game))
                frame->intro("finale");
        },
        argument.value_or(""));
}

void phoneos2(TextObject& text, const Argument&)
{
    core::Game& game = text.game();
    core::Json& phone = core::table(game.data.state, "phoneos2");
    bool all = true;
    for (const char* key : {"apexA", "apexP", "apexE", "apexX"})
        all = all && core::truthy(core::field(phone, key));
    // `phone` refers into the state, so assigning an empty object resets all four keys there and
    // the next round starts afresh. With a key still missing, nothing is reset or saved. The intro
    // follows either way.
    if (all) {
        phone = core::Json::object();
        game.data.saveState();
    }
    staticThen(game, [&game] {
        if (auto* frame = console(game))
            frame->intro("twisted");
    });
}

// Asks once for the right to notify, leaving nothing scheduled.
void notify(TextObject& text, const Argument&)
{
    auto& notifications = text.game().engine.notifications();
    // The time lies far ahead so that the notification cannot appear before it is cancelled on the
    // next line.
    const auto id = notifications.schedule(text.game().engine.wallClock().now() + 99999999, "");
    notifications.cancel(id);
}

} // namespace

// The keys are the names that scripts and runCommand use. leavesScene spells out "end", "credits",
// "finalPhoneOS" and "phoneos2" itself, so renaming one of them here means changing it there too.
void addFlowCommands(CommandList& list)
{
    list["wait"] = wait;
    list["lock"] = lock;
    list["flag"] = flag;
    list["fuel"] = fuel;
    list["hull"] = hull;
    list["connect"] = connect;
    list["connectQuietly"] = connectQuietly;
    list["disconnect"] = disconnect;
    list["disconnectQuietly"] = disconnectQuietly;
    list["eject"] = eject;
    list["end"] = end;
    list["credits"] = credits;
    list["finalPhoneOS"] = finalPhoneOS;
    list["phoneos2"] = phoneos2;
    list["notify"] = notify;
}

} // namespace story
