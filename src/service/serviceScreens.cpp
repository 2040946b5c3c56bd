/*
 * Turns the service's progress and scores, together with the texts from the data file, into rows,
 * and draws them as a paged screen or a short banner. The row builders copy what they need, so an
 * open screen does not follow later changes. A screen's page state is shared by its arrow
 * listeners, which redraw the rows group on each tap. Listeners and timers hold display groups
 * weakly, so a group that is already gone is left alone.
 */
#include "service/serviceScreens.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/display.hpp"
#include "engine/timer.hpp"
#include "service/localGameService.hpp"

namespace service {

namespace {

using nlohmann::json;

constexpr float kPanelWidth = 480;
constexpr float kPanelHeight = 352;
// Text starts 20 inside the panel's edges: 256 - 240 + 20 = 36 on the left and 256 + 240 - 20 =
// 476 on the right.
constexpr float kLeft = 256 - kPanelWidth / 2 + 20;
constexpr float kRight = 256 + kPanelWidth / 2 - 20;
constexpr float kRowTop = 78;
// Six rows start at 78, 118 and so on to 278; the last ends at 318, above the page label at 326.
constexpr float kRowHeight = 40;
constexpr engine::Millis kBannerTime = 3000;

// A missing key, or a value that is not an array, gives an empty list. An entry needs a text
// identifier to be kept; a missing name or description becomes an empty string.
std::vector<ServiceTexts::Entry> entries(const json& value, const char* key)
{
    std::vector<ServiceTexts::Entry> list;
    const auto found = value.is_object() ? value.find(key) : value.end();
    if (!value.is_object() || found == value.end() || !found->is_array())
        return list;
    for (const json& entry : *found) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string())
            continue;
        auto text = [&](const char* field) {
            const auto it = entry.find(field);
            return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        list.push_back({text("id"), text("name"), text("description")});
    }
    return list;
}

// Whole scores lose their decimals, so 1500.0 reads "1500", while 12.5 reads "12.500000". The
// limit keeps the cast within the range of long long, and larger values take the second form.
std::string scoreText(double value)
{
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return std::to_string(value);
}

std::shared_ptr<engine::Text> label(engine::Display& display, engine::Group& parent, const std::string& text,
                                    const std::string& font, float size, float x, float y, engine::Align align,
                                    float width = 0)
{
    auto made = display.newText(
        parent, {.text = text, .x = x, .y = y, .width = width, .font = font, .fontSize = size, .align = align});
    // The anchor follows the alignment, so x is the text's left edge, right edge or middle; y is
    // its top.
    made->anchorX = align == engine::Align::left ? 0.0f : align == engine::Align::right ? 1.0f : 0.5f;
    made->anchorY = 0;
    return made;
}

// The screen's state shared by its tap listeners: the rows and the page on show.
struct Pages
{
    engine::Display* display = nullptr;
    ServiceFonts fonts;
    std::vector<ServiceRow> rows;
    int page = 0;
    // The display group has to keep these alive. Once the screen is removed they expire, and show
    // does nothing.
    std::weak_ptr<engine::Group> rowsGroup;
    std::weak_ptr<engine::Text> pageLabel;

    // Rounds up: 42 rows give 47 / 6 = 7 pages and 4 rows give 1. An empty list still counts as
    // one page, which keeps the arrows' modulo away from zero.
    int pageCount() const { return std::max(1, static_cast<int>((rows.size() + kRowsPerPage - 1) / kRowsPerPage)); }

    void show()
    {
        auto group = rowsGroup.lock();
        if (!group)
            return;
        group->removeAll();
        // Page 6 of 42 rows starts at row 36 and ends with row 41. Row 38 is the third on it, at
        // 78 + 2 * 40 = 158.
        const std::size_t first = static_cast<std::size_t>(page) * kRowsPerPage;
        for (std::size_t i = first; i < rows.size() && i < first + kRowsPerPage; ++i) {
            const ServiceRow& row = rows[i];
            const float y = kRowTop + static_cast<float>(i - first) * kRowHeight;
            // Done rows are bright with less blue, which makes them yellowish; the others are
            // grey.
            const float shade = row.done ? 1.0f : 0.6f;
            label(*display, *group, row.name, fonts.title, 13, kLeft, y, engine::Align::left)
                ->setFillColor(shade, shade, row.done ? 0.6f : shade);
            // The width of 330 ends the description at 366, clear of the status that is aligned to
            // the right edge at 476.
            label(*display, *group, row.description, fonts.body, 10, kLeft, y + 16, engine::Align::left, 330)
                ->setFillColor(0.8f, 0.8f, 0.8f);
            label(*display, *group, row.status, fonts.title, 12, kRight, y + 4, engine::Align::right)
                ->setFillColor(shade, shade, row.done ? 0.6f : shade);
        }
        // A screen with a single page has no label, so the lock fails and the text is skipped.
        if (auto text = pageLabel.lock())
            text->setText(std::to_string(page + 1) + " / " + std::to_string(pageCount()));
    }
};

} // namespace

// The first match wins. The pointer leads into the vector, so it holds only while these texts
// exist and the list is unchanged.
const ServiceTexts::Entry* ServiceTexts::achievement(std::string_view id) const
{
    for (const Entry& entry : achievements) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

ServiceTexts parseServiceTexts(const json& value)
{
    return {entries(value, "achievements"), entries(value, "leaderboards")};
}

std::vector<ServiceRow> achievementRows(const ServiceTexts& texts, std::span<const std::string> identifiers,
                                        const LocalGameService& service)
{
    std::vector<ServiceRow> rows;
    for (const std::string& id : identifiers) {
        const ServiceTexts::Entry* entry = texts.achievement(id);
        // An identifier without a text entry, or with an empty name, is shown as it is. "Locked"
        // stays when the service has no progress for it.
        ServiceRow row{entry && !entry->name.empty() ? entry->name : id, entry ? entry->description : "", "Locked"};
        if (auto found = service.achievements().find(id); found != service.achievements().end()) {
            row.done = found->second.completed;
            // The percent is cut, not rounded: 99.9 reads "99 %", so an unfinished achievement
            // never shows 100. A stored progress of 0 reads "0 %" instead of "Locked".
            row.status = row.done ? "Unlocked" : std::to_string(static_cast<int>(found->second.percent)) + " %";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ServiceRow> leaderboardRows(const ServiceTexts& texts, const LocalGameService& service)
{
    std::vector<ServiceRow> rows;
    // The rows follow the order of the texts, so a score whose leaderboard has no entry there is
    // not listed. Here done means that a score exists, which gives the row the bright colour.
    for (const ServiceTexts::Entry& entry : texts.leaderboards) {
        const auto best = service.bestScore(entry.id);
        rows.push_back({entry.name.empty() ? entry.id : entry.name, entry.description, best ? scoreText(*best) : "-",
                        best.has_value()});
    }
    return rows;
}

std::shared_ptr<engine::Group> newServiceScreen(engine::Display& display, engine::Group& parent,
                                                const ServiceFonts& fonts, ServiceScreen screen,
                                                std::vector<ServiceRow> rows)
{
    auto group = display.newGroup(parent);
    group->name = screen == ServiceScreen::achievements ? "achievements" : "leaderboards";
    // The listener below belongs to a child of this group; a shared pointer in it would let the
    // group keep itself alive.
    std::weak_ptr<engine::Group> weakGroup = group;

    // Everything beneath is out of reach while the screen is up; a tap closes it.
    auto blocker = display.newRect(*group, 256, 192, 4000, 4000);
    blocker->setFillColor(0, 0, 0, 0.6f);
    // Touches are taken as well as taps, since objects below may listen to either.
    blocker->addTouchListener([](const engine::TouchEvent&) { return true; });
    blocker->addTapListener([weakGroup](const engine::TapEvent&) {
        if (auto self = weakGroup.lock())
            self->removeSelf();
        return true;
    });
    auto panel = display.newRect(*group, 256, 192, kPanelWidth, kPanelHeight);
    panel->setFillColor(0.08f, 0.09f, 0.12f, 0.96f);
    panel->strokeWidth = 1;
    panel->strokeColor = {0.5f, 0.55f, 0.6f, 1};

    // Counted over all pages, and before the rows are moved into the page state.
    std::size_t done = 0;
    for (const ServiceRow& row : rows)
        done += row.done ? 1 : 0;
    const bool achievements = screen == ServiceScreen::achievements;
    label(display, *group, achievements ? "Achievements" : "Leaderboards", fonts.title, 20, 256, 28,
          engine::Align::center);
    label(display, *group,
          achievements ? std::to_string(done) + " of " + std::to_string(rows.size()) + " unlocked" : "Best scores",
          fonts.body, 11, 256, 52, engine::Align::center)
        ->setFillColor(0.75f, 0.75f, 0.75f);
    label(display, *group, "Tap to close", fonts.body, 10, 256, 346, engine::Align::center)
        ->setFillColor(0.6f, 0.6f, 0.6f);

    auto pages = std::make_shared<Pages>();
    pages->display = &display;
    pages->fonts = fonts;
    pages->rows = std::move(rows);
    pages->rowsGroup = display.newGroup(*group);
    // One page needs neither arrows nor a label. The page state then ends with this function,
    // after the rows are drawn.
    if (pages->pageCount() > 1) {
        pages->pageLabel = label(display, *group, "", fonts.body, 11, 256, 326, engine::Align::center);
        for (int step : {-1, 1}) {
            const float x = step < 0 ? kLeft + 20 : kRight - 20;
            auto arrow = display.newRect(*group, x, 332, 56, 30);
            arrow->name = step < 0 ? "previous" : "next";
            arrow->setFillColor(0.25f, 0.28f, 0.34f, 1);
            label(display, *group, step < 0 ? "<" : ">", fonts.title, 16, x, 322, engine::Align::center);
            // The captured pointer keeps the rows and page number alive as long as the arrows.
            // Returning true keeps the tap from the blocker, which would close the screen.
            arrow->addTapListener([pages, step](const engine::TapEvent&) {
                // Adding the page count avoids a negative remainder: with 7 pages, back from 0
                // gives (0 - 1 + 7) % 7 = 6, and forward from 6 gives 0.
                pages->page = (pages->page + step + pages->pageCount()) % pages->pageCount();
                pages->show();
                return true;
            });
            arrow->addTouchListener([](const engine::TouchEvent&) { return true; });
        }
    }
    // Runs after the label is made, so the first page number is filled in too.
    pages->show();
    return group;
}

std::shared_ptr<engine::Group> newServiceBanner(engine::Display& display, engine::Group& parent, engine::Timers& timers,
                                                const ServiceFonts& fonts, const std::string& name)
{
    auto group = display.newGroup(parent);
    group->name = "achievementBanner";
    auto back = display.newRect(*group, 256, 22, 300, 36);
    back->setFillColor(0.08f, 0.09f, 0.12f, 0.92f);
    back->strokeWidth = 1;
    back->strokeColor = {0.75f, 0.75f, 0.2f, 1};
    label(display, *group, "Achievement unlocked", fonts.body, 10, 256, 8, engine::Align::center)
        ->setFillColor(0.75f, 0.75f, 0.2f);
    label(display, *group, name, fonts.title, 13, 256, 21, engine::Align::center);
    // If the parent is cleared before the time is up, the pointer has expired and the timer has
    // nothing to remove.
    std::weak_ptr<engine::Group> weak = group;
    timers.after(kBannerTime, [weak] {
        if (auto banner = weak.lock())
            banner->removeSelf();
    });
    return group;
}

} // namespace service
