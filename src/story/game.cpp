/*
 * Runs an episode scene from its script's first line to the crew choice and the banner that
 * follows. The constructor installed in the console builds the scene, registers it as the current
 * one and starts its text. Script commands then call back into the scene to change the backdrop,
 * open a choice or show a banner, and crew taps come in through the current scene. A confirmed
 * choice either swaps the script and plays on, or saves and hands over to the next console screen
 * by timers. The `choosing` and `suspended` flags are shared with code outside the scene, so each
 * path that sets them relies on a later step to clear them.
 */
#include "story/game.hpp"

#include <algorithm>
#include <array>

#include "core/crew.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "progression/season.hpp"
#include "progression/unlock.hpp"
#include "service/gamecenter.hpp"
#include "story/commands/choice.hpp"
#include "story/commands/commandList.hpp"
#include "story/commands/effects.hpp"
#include "story/commands/flow.hpp"
#include "story/story.hpp"
#include "story/text.hpp"

namespace story {

namespace {

constexpr float kTileWidth = 750;
// Half a tile left of the centre: the left edge of a 750 wide tile that is centred on 0.
constexpr float kWrapLeft = -375; // the wrap points are fixed; every backdrop in use is 750 wide
constexpr engine::Millis kScrollTick = 20;
constexpr engine::Millis kChosenLineAt = 2500;
constexpr engine::Millis kBannerEnds = 7500;
constexpr engine::Millis kBannerLeaves = 7000;
constexpr float kBannerHeight = 256;
constexpr int kIconColumns = 48;
constexpr int kIconRows = 10;
// Icons are 32 wide and high, so a step of 42 leaves a gap of 10 between them.
constexpr float kIconStep = 42;

// The banner of a crew member: its colour and its title line. Crew members without a row of their own
// (the nanos, the apex keys, lacie2, which the story offers at skip-mode choices only) get a plain banner
// in their constant colour with their name as the title.
struct BannerLook
{
    core::Colour colour;
    std::string title;
};

// Looks in the fixed rows first, then handles "null", then falls back to the constant colour. The
// title carries a leading brace group with the speaker's key, because it is shown as marked-up
// text and not as a plain string.
BannerLook bannerLook(core::Game& game, const std::string& crew, const std::string& name)
{
    struct Row
    {
        const char* crew;
        core::Colour colour;
        const char* title;
    };
    static constexpr std::array<Row, 6> kRows{{
        {"ein", {0.82, 0.85, 0.86}, "{ein}Experiment In Intelligence and Neural Networks"},
        {"rosie", {1, 0.65, 0.74}, "{rosie}Repair and Optimization System Intelligence"},
        {"sarge", {0.67, 0.87, 0.62}, "{sarge}Security and Arms Governance Expert"},
        {"lacie", {0.87, 1, 1}, "{lacie}Language and Communication Interface"},
        {"kaking", {1, 1, 1}, "{kaching}Chief Executive Officer"},
        {"ebuishi", {1, 1, 1}, "{ebuishi}Me? Really? Thank you!"},
    }};
    for (const Row& row : kRows)
        if (crew == row.crew)
            return {row.colour, row.title};
    if (crew == "null") {
        static constexpr std::array<const char*, 4> kNullTitles{"Umm... NULL?", "NULL? Really?", "You chose... NULL?",
                                                                "It's... NULL"};
        // The random pick counts from 1, hence the - 1 at the array: a pick of 4 reads index 3,
        // the last title.
        const int pick = game.engine.random().upTo(static_cast<int>(kNullTitles.size()));
        return {{0.99, 0.69, 0.39}, std::string("{null}") + kNullTitles[static_cast<std::size_t>(pick) - 1]};
    }
    return {game.data.hard.color(crew), "{" + crew + "}" + name};
}

std::string upper(std::string text)
{
    // toupper is undefined for negative values, and a char above 127 can be negative, so each one
    // goes through unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Takes the text between the first opening bracket and the next closing one, cuts it at the first
// comma and drops the spaces: "{ein 2,left}Hi" gives "ein2". A line without a bracket gives an
// empty name, and a group that is never closed runs to the end of the line.
std::string firstCommandName(std::string_view line)
{
    const auto open = line.find_first_of("{[");
    if (open == std::string_view::npos)
        return {};
    const auto close = line.find_first_of("}]", open + 1);
    std::string_view group =
        line.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    group = group.substr(0, group.find(','));
    std::string name;
    for (char c : group)
        if (c != ' ')
            name.push_back(c);
    return name;
}

Scene::Scene(core::Game& game, core::Switcher& console) : StoryScreen(game), m_console(console) {}

void Scene::scroll()
{
    // A still backdrop has no second tile, so a tick that arrives while one is shown moves
    // nothing.
    if (!background1 || !background2)
        return;
    const auto speed = static_cast<float>(vars.backgroundSpeed);
    background1->x -= speed;
    background2->x -= speed;
    // The second tile has reached the place where the first began, so both jump back by one tile
    // without a visible seam. At the starting speed of 0.1 per 20 ms tick, 750 units take 7500
    // ticks, or 150 seconds.
    if (background2->x <= kWrapLeft) {
        background1->x = kWrapLeft;
        background2->x = kWrapLeft + kTileWidth;
    }
}

void Scene::changeBackground(std::string_view name, bool keepSpeed, bool still, float width, float height)
{
    // The scroll stays paused while the tiles are swapped and is resumed only for a moving
    // backdrop, so the "scroll" timer must exist before the first call.
    timers.pause("scroll");
    for (auto* tile : {&background1, &background2}) {
        if (*tile)
            (*tile)->removeSelf();
        // The handle is dropped as well as the image: scroll() tells a still backdrop by its empty
        // second tile.
        tile->reset();
    }
    auto& display = m_game.engine.display();
    const std::string path = "images/backgrounds/" + std::string(name) + ".jpg";
    const float top = -kSceneY;
    if (still) {
        background1 = display.newImageRect(*background, path, width, height);
        background1->anchorY = 0;
        background1->x = 0;
        background1->y = top;
    } else {
        background1 = display.newImageRect(*background, path, width, height);
        background2 = display.newImageRect(*background, path, width, height);
        for (auto& tile : {background1, background2}) {
            tile->anchorX = 0;
            tile->anchorY = 0;
            tile->y = top;
        }
        // The tiles are anchored at their left edges, so they meet at the right end of the first:
        // at 750 wide they start at -375 and 375.
        background1->x = -width / 2;
        background2->x = width / 2;
    }
    if (!keepSpeed)
        vars.backgroundSpeed = 0;
    if (!still)
        timers.resume("scroll");
}

core::MenuParts Scene::menuParts()
{
    core::MenuParts parts = StoryScreen::menuParts();
    if (touchscreen)
        parts.touchscreens.push_back(touchscreen);
    return parts;
}

void Scene::openChoice(bool back)
{
    auto& state = m_game.data.state;
    // This lowers the scene number in the state itself, so whatever reads it from here on, such as
    // the script lookup in confirmSkip, sees the earlier scene too.
    if (back)
        core::table(state, "episode")["sceneNumber"] = core::sceneNumber(state) - 1;
    if (text)
        runCommand(*text, "voice");
    if (m_console.buttons) {
        m_console.buttons->dim({"menu"});
        m_console.buttons->light({"characters"});
    }
    // The cover is made once, fully transparent, and must exist before the transform command below
    // addresses it by name. It stays until closeChoice or showBanner drops it.
    if (!choiceDarkness) {
        choiceDarkness = m_game.engine.display().newRect(*overlay, 0, 0, 700, 256);
        choiceDarkness->setFillColor(0, 0, 0);
        choiceDarkness->alpha = 0;
    }
    // The episode counts as completed as soon as its last choice opens, before a crew member is
    // picked; confirmNormal saves the state later.
    if (core::flag(state, "endEpisode"))
        markCompleted(state, core::episodeFlag(state));
    if (text)
        runCommand(*text, "transform", "choiceDarkness/n/n/n/n/0.6/300/n");
    m_game.data.temp.flags.choosing = true;
}

void Scene::tapCrew(const std::string& key)
{
    auto& temp = m_game.data.temp;
    // A tap is ignored while a line is being said, while the menu is open and while the game is
    // paused.
    if ((text && text->flags.saying) || m_game.gfx.menu || m_game.gfx.isPaused())
        return;
    // The decision, made once from the tap: everything after reads the crew table's row.
    const core::CrewMember* crew = core::crewMember(key);
    if (!crew)
        return;
    const auto preview = [this, crew] { return previewLine(m_game.data.state, *crew); };
    // The helper returns true only once the tap confirms a choice; until then nothing is recorded.
    // The preview is passed as a function, so the line is looked up only if the helper asks for
    // it.
    if (!twoTapChoice(m_console.buttons.get(), core::kCrewKeys, key, temp.selectedCharacter, preview))
        return;
    if (core::flag(m_game.data.state, "skipToScene"))
        confirmSkip(*crew);
    else
        confirmNormal(*crew);
}

// Undoes openChoice: the cover goes, the crew buttons give way to the menu button and `choosing`
// is cleared. `saying` is cleared too, since tapCrew ignores taps while it is set.
void Scene::closeChoice()
{
    dropLayer("choiceDarkness");
    if (m_console.buttons) {
        m_console.buttons->dim({"characters"});
        m_console.buttons->light({"menu"});
    }
    if (text)
        text->flags.saying = false;
    m_game.data.temp.flags.choosing = false;
}

// The scene carries on in place, without banner or save here: the decision is recorded, its lines
// replace the script, and the text advances. When the scene has no lines for the decision, the
// error is logged and the current script continues.
void Scene::confirmSkip(const core::CrewMember& crew)
{
    auto& state = m_game.data.state;
    writeChoiceRecords(state, crew, ChoiceMode::skip);
    const std::string decision(crew.decision);
    const std::string raw = core::rawFlag(state);
    if (auto episode = m_game.data.loadEpisode(raw)) {
        const auto* scene = episode->text.at(core::sceneNumber(state));
        const auto* lines = scene ? scene->scriptFor(decision) : nullptr;
        if (lines && !lines->empty() && text)
            text->loadScript(*lines);
        else
            m_game.engine.log().error("STORY: data/" + raw + " has no lines for scene " +
                                      std::to_string(core::sceneNumber(state)) + " after " + decision +
                                      "; the scene plays on.");
    }
    // The choice must be closed before the text advances, or the next line would start under the
    // dark cover with the choice flag still set.
    closeChoice();
    if (text)
        text->advance();
}

// The order matters: the records come first so that the schedule, the achievements and the unlocks
// work from the new decision, and the save comes after them so that it holds their results. The
// banner is only show from then on, so leaving the game during it does not lose the choice.
void Scene::confirmNormal(const core::CrewMember& crew)
{
    writeChoiceRecords(m_game.data.state, crew, ChoiceMode::normal);
    progression::season::schedule(m_game);
    service::gamecenter::unlockAchievements(m_game);
    progression::unlock(m_game);
    m_game.data.saveState();
    showBanner(std::string(crew.decision));
    afterChoice(crew);
}

void Scene::showSelection(const std::string& key)
{
    showBanner(key);
    bannerLeaves();
}

// Shared by confirmed choices and by banners a script shows itself; the caller decides what
// happens afterwards. It sets `suspended` and leaves it set: bannerLeaves clears it when the
// banner has gone, and after a confirmed choice newScene clears it for the next scene.
void Scene::showBanner(const std::string& key)
{
    auto& display = m_game.engine.display();
    auto& tweens = m_game.engine.transitions();
    auto& files = m_game.engine.files();

    m_game.data.temp.flags.suspended = true;
    dropLayer("choiceDarkness");
    if (m_console.buttons)
        m_console.buttons->dim({"all"});
    if (text) {
        runCommand(*text, "alert", "off");
        runCommand(*text, "rumble", "off");
    }
    if (darkness)
        story::darkness(*this, "off", true); // without its sound

    // "kakingAlt" is Kaking's banner with its second title plate; a key outside the crew table (a script's
    // own banner) shows its name in its constant colour.
    const bool alternative = key == "kakingAlt";
    // Pictures are found by the banner name, not by the key: "kakingAlt" takes the row of "kaking"
    // and differs only in its title plate, while an unknown key "abc" looks for
    // "images/bannerABC.png".
    const core::CrewMember* member = core::crewMember(alternative ? "kaking" : key);
    const std::string crew = member ? std::string(member->member) : key;
    const std::string name = member ? std::string(member->banner) : upper(crew);
    const BannerLook look = bannerLook(m_game, crew, name);

    // A banner still on screen is removed first, since only one can be held in `selection`.
    if (selection)
        selection->removeSelf();
    selection = display.newContainer(*this, 700, 256);
    selection->x = kSceneX;
    // The container is placed by its centre and is 256 high, so its lower edge falls one unit
    // below the top of the console.
    selection->y = core::kConsoleTop + 1 - 128;
    auto plate = display.newRect(*selection, 0, 0, 700, 256);
    plate->fill = core::toColor(look.colour);

    m_iconWall = display.newGroup(*selection);
    const std::string art = "images/banner" + name;
    // A missing icon picture leaves its slot empty, and the cells that would show it are skipped
    // below.
    std::array<std::shared_ptr<engine::Texture>, 3> icons;
    for (int i = 0; i < 3; ++i)
        if (files.resourceExists(art + "icon" + std::to_string(i + 1) + ".png"))
            icons[static_cast<std::size_t>(i)] = display.loadTexture(art + "icon" + std::to_string(i + 1) + ".png");
    for (int c = 1; c <= kIconColumns; ++c)
        for (int r = 1; r <= kIconRows; ++r) {
            // The sum of column and row picks the picture, which gives diagonal stripes: column 1,
            // row 1 uses index 2, and column 2, row 1 uses index 0.
            const auto& texture = icons[static_cast<std::size_t>((c + r) % 3)];
            if (!texture)
                continue;
            auto icon = std::make_shared<engine::Image>(texture);
            icon->width = icon->height = 32;
            icon->x = -350 + kIconStep * static_cast<float>(c - 1);
            icon->y = -128 + kIconStep * static_cast<float>(r - 1);
            icon->alpha = 0.3f;
            m_iconWall->insert(icon);
        }

    // The splash sits left of the centre, the name plate on it and the title plate below.
    const float splashX = display.contentCentreX() - 96 - kSceneX;
    // Children are placed relative to the container, so its own position is subtracted from the
    // place wanted in the scene.
    const float splashY = 128 - selection->y;
    auto splash = display.newImageRect(*selection, "images/bannerSPLAT.png", 236, 180);
    splash->x = splashX;
    splash->y = splashY;
    // Hidden until its tween starts at 620 ms; otherwise it would already be seen at its resting
    // place. The title plate is hidden for the same reason until 1500 ms.
    splash->isVisible = false;
    // The name must appear, so it is drawn as text when there is no picture for it. The title
    // plate is optional and is simply left out.
    std::shared_ptr<engine::DisplayObject> namePlate;
    if (files.resourceExists(art + ".png"))
        namePlate = display.newImage(*selection, art + ".png");
    else
        namePlate = display.newText(
            *selection, {.text = name, .font = "Quicksand Bold", .fontSize = 40, .align = engine::Align::center});
    namePlate->x = splashX;
    namePlate->y = splashY - 15;
    std::shared_ptr<engine::DisplayObject> titlePlate;
    const std::string titleArt = art + (alternative ? "text2.png" : "text.png");
    if (files.resourceExists(titleArt)) {
        titlePlate = display.newImage(*selection, titleArt);
        titlePlate->x = splashX;
        titlePlate->y = splashY + 40;
        titlePlate->isVisible = false;
    }

    m_game.sound.music("stop");
    timers.add("selectScreen", m_game.engine.timers().after(
                                   5, [this] { sounds.add("selectScreen3", m_game.sound.play("selectScreen3")); }));
    // The script's text window makes way for the banner's title line; showChosenLine later removes
    // the title and brings the window back.
    if (text)
        text->isVisible = false;
    if (centeredText)
        centeredText->removeSelf();
    centeredText = m_game.gfx.centeredText(look.title);

    // A `from` tween starts at the given values and ends where the object stands now: the banner
    // begins 1.5 * 256 = 384 units higher and drops into place.
    transitions.add("selection", tweens.from(selection, {.time = 280,
                                                         .y = selection->y - 1.5f * kBannerHeight,
                                                         .easing = engine::Easing::outQuad}));
    // The wall is 42 * 47 + 32 = 2006 wide and moves left by 1003 in 7.5 s. Its last column then
    // goes from 1624 to 621, still beyond the banner's right edge at 350, so no bare plate shows.
    const float wallWidth = kIconStep * (kIconColumns - 1) + 32;
    transitions.add("iconWall", tweens.to(m_iconWall, {.time = kBannerEnds, .x = -wallWidth / 2}));
    transitions.add("splash", tweens.from(splash, {.time = 136,
                                                   .delay = 620,
                                                   .x = splash->x + 150,
                                                   .y = splash->y - 200,
                                                   .xScale = 1.5f,
                                                   .yScale = 1.5f,
                                                   .easing = engine::Easing::outSine,
                                                   .onStart = [splash] { splash->isVisible = true; }}));
    // The start lies half a banner plus the plate's own height above its place: a plate 60 high
    // starts 128 + 60 = 188 units up.
    const float plateHeight = namePlate->contentBounds().height();
    transitions.add(
        "namePlate",
        tweens.from(namePlate, {.time = 156, .delay = 1054, .y = namePlate->y - (kBannerHeight / 2 + plateHeight)}));
    if (titlePlate)
        transitions.add("titlePlate",
                        tweens.from(titlePlate, {.time = 120,
                                                 .delay = 1500,
                                                 .x = titlePlate->x + 400,
                                                 .y = titlePlate->y - 100,
                                                 .xScale = 8,
                                                 .yScale = 8,
                                                 .easing = engine::Easing::outSine,
                                                 .onStart = [titlePlate] { titlePlate->isVisible = true; }}));
}

void Scene::showChosenLine(const std::optional<std::string>& line)
{
    if (centeredText) {
        centeredText->removeSelf();
        centeredText.reset();
    }
    if (!text)
        return;
    if (line) {
        // `line` is the index of the line to be played next, so inserting there makes the chosen
        // line come first. The index is clamped: a negative one inserts at the front, one past the
        // end appends.
        const auto at = std::min(text->script.size(), static_cast<std::size_t>(std::max(text->line, 0)));
        text->script.insert(text->script.begin() + static_cast<std::ptrdiff_t>(at), *line);
    }
    text->isVisible = true;
    text->advance(true);
}

void Scene::afterChoice(const core::CrewMember& crew)
{
    // The line is fetched once and kept for the timer, so the portrait shown now and the text
    // typed at 2.5 s belong to the same line.
    const auto line = chosenLine(m_game.data.state, crew);
    if (line && text)
        runCommand(*text, "portrait", firstCommandName(*line));
    timers.add("chosenLine", m_game.engine.timers().after(kChosenLineAt, [this, line] { showChosenLine(line); }));
    timers.add("selectionEnd", m_game.engine.timers().after(kBannerEnds, [this] {
        if (m_iconWall)
            m_iconWall->removeSelf();
        m_iconWall.reset();
        // The end-of-episode flag is read when the static calls back, not when the choice is made.
        m_console.staticTransition(1000, [this] {
            if (core::flag(m_game.data.state, "endEpisode"))
                m_console.summary();
            else
                m_console.minigame();
        });
    }));
}

void Scene::bannerLeaves()
{
    // The script may have no line left after the banner; then the portrait stays as it is.
    if (text && text->line >= 0 && static_cast<std::size_t>(text->line) < text->script.size()) {
        // The coming line's first command names its speaker, so the portrait can change before the
        // line is typed. One command name is mapped to "kaking" instead.
        std::string next = firstCommandName(text->script[static_cast<std::size_t>(text->line)]);
        if (next == "lockpartnersArgue3")
            next = "kaking";
        runCommand(*text, "portrait", next);
    }
    timers.add("chosenLine", m_game.engine.timers().after(kChosenLineAt, [this] { showChosenLine(std::nullopt); }));
    // The callback keeps its own handle to this banner, because another one may take over
    // `selection` before it finishes. It then removes its own banner and clears `selection` only
    // if that still points to it.
    auto banner = selection;
    // The 7000 ms delay and the 500 ms move end at 7500 ms, together with the icon wall's slide,
    // so the wall is still moving while the banner leaves.
    transitions.add(
        "selectionLeaves",
        m_game.engine.transitions().to(banner, {.time = 500,
                                                .delay = kBannerLeaves,
                                                .y = banner->y - 1.5f * kBannerHeight,
                                                .easing = engine::Easing::inQuad,
                                                .onStart = [this] { sounds.add("woosh", m_game.sound.play("woosh")); },
                                                .onComplete =
                                                    [this, banner] {
                                                        m_game.data.temp.flags.suspended = false;
                                                        if (m_console.buttons)
                                                            m_console.buttons->light({"menu"});
                                                        transitions.cancel("iconWall");
                                                        banner->removeSelf();
                                                        if (selection == banner)
                                                            selection.reset();
                                                        m_iconWall.reset();
                                                    }}));
}

// The view lies below the banner, so the speaker moves out of it, in front of the banner.
void Scene::portraitShown()
{
    // The parent test also keeps the offsets below from being added twice: after the first call
    // the portrait belongs to the scene and no longer to the view.
    if (!selection || !portrait || !view || !frame || portrait->parent() != view.get())
        return;
    insert(portrait);
    portrait->x += frame->x + view->x;
    portrait->y += frame->y + view->y;
}

// The banner and the centred text are taken off the display here, while the backdrop only has its
// handles released. The base class then clears the rest.
void Scene::clear()
{
    if (selection)
        selection->removeSelf();
    selection.reset();
    m_iconWall.reset();
    background1.reset();
    background2.reset();
    background.reset();
    if (centeredText)
        centeredText->removeSelf();
    centeredText.reset();
    StoryScreen::clear();
}

// Layers are drawn in the order they are inserted: the backdrop group, then the ship, both inside
// the view, then the overlay above the view. The view must therefore be made first.
std::shared_ptr<Scene> newScene(core::Game& game, core::Switcher& console)
{
    auto& display = game.engine.display();
    auto scene = std::make_shared<Scene>(game, console);
    console.contents->insert(scene);
    // The scene owns its timers, so a callback holding a shared pointer would keep the scene alive
    // for good. The weak one lets it go.
    std::weak_ptr<Scene> weak = scene;

    // The view clips to the scene window and is what the rumble shakes; the overlay stays still.
    scene->makeView();
    // Set before the first backdrop, which is told to keep the speed; with keepSpeed false it
    // would be reset to 0 and the stars would stand still.
    scene->vars.backgroundSpeed = 0.1;
    scene->timers.add("scroll", game.engine.timers().every(kScrollTick, [weak] {
        if (auto self = weak.lock())
            self->scroll();
    }));
    scene->background = display.newGroup(*scene->view);
    scene->changeBackground("stars", true, false);
    scene->ship = display.newImageRect(*scene->view, "images/ships/default.png", 750, 275);
    scene->overlay = display.newContainer(*scene, 700, 256);
    scene->overlay->x = kSceneX;
    scene->overlay->y = kSceneY;

    // Tap areas over the scene and the text window, and beside the console's button row.
    scene->makeTouchscreen(console);

    scene->text = newText(game, std::static_pointer_cast<core::Screen>(scene));

    scene->hookButtons(console.buttons.get(), core::kCrewKeys,
                       [](core::Game& g, const std::string& key) { choice(g, key); });

    // A choice in the scene before may have left both flags set, so they are cleared before the
    // state is saved and the first line plays.
    game.data.temp.flags.choosing = false;
    game.data.temp.flags.suspended = false;
    game.data.saveState();
    return scene;
}

void choice(core::Game& game, std::string_view key)
{
    if (game.gfx.game)
        game.gfx.game->tapCrew(std::string(key));
}

void installScene(core::Switcher& console)
{
    console.constructors.scene = [](core::Switcher& owner, const core::Script& script) {
        core::Game& game = owner.game();
        const auto& state = game.data.state;
        const std::string where =
            "data/" + core::rawFlag(state) + ".json scene " + std::to_string(core::sceneNumber(state));
        // Broken or missing content would leave a blank scene no tap can leave: back to the title, the
        // save as it was, so the player can come back once the content is mended.
        if (script.empty()) {
            game.engine.log().error("STORY: " + where + " has no script to play; back to the title.");
            owner.title();
            return;
        }
        auto scene = newScene(game, owner);
        // Registered before the script starts, because choice() reaches the scene through this
        // pointer.
        game.gfx.game = scene;
        // A script with no command that leaves the scene would end on a blank scene no tap can leave.
        if (!scriptLeavesScene(script))
            scene->text->scriptEnded = [&game, &owner, where] {
                game.engine.log().error("STORY: " + where +
                                        " ran out of lines without leaving the scene; back to the title.");
                // The switch waits for a timer, so the scene is not taken down from inside a
                // callback of its own text.
                game.engine.timers().after(0, [&owner] { owner.title(); });
            };
        scene->text->loadScript(script);
        scene->text->advance(true);
    };
}

} // namespace story
