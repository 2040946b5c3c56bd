#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "service/gameService.hpp"

namespace engine {
class Display;
class Group;
class Timers;
} // namespace engine

// The desktop game service's own screens, drawn over the game: the 42 achievements (locked, progress,
// unlocked) and the four best scores, plus the completion banner. A tap outside the page arrows closes
// a screen; the banner goes by itself.
namespace service {

class LocalGameService;

// What the screens call things, from data/achievements (our own names and descriptions).
struct ServiceTexts
{
    struct Entry
    {
        std::string id;
        std::string name;
        std::string description;
    };
    std::vector<Entry> achievements;
    std::vector<Entry> leaderboards;

    // The entry of an identifier, or null.
    const Entry* achievement(std::string_view id) const;
};

// Reads the decoded file; malformed entries are skipped.
ServiceTexts parseServiceTexts(const nlohmann::json& value);

// One line of a screen: a name, what it is about, and its state ("Locked", "40 %", "Unlocked", a score).
struct ServiceRow
{
    std::string name;
    std::string description;
    std::string status;
    bool done = false;
};

// The achievements in the order of the store's list, as the service has them now.
std::vector<ServiceRow> achievementRows(const ServiceTexts& texts, std::span<const std::string> identifiers,
                                        const LocalGameService& service);
// The four leaderboards with their best scores ("-" while there is none).
std::vector<ServiceRow> leaderboardRows(const ServiceTexts& texts, const LocalGameService& service);

// Fonts of the screens, as platform font names.
struct ServiceFonts
{
    std::string title;
    std::string body;
};

inline constexpr int kRowsPerPage = 6;

// Builds the screen at the front of `parent` and returns it; it removes itself when tapped.
std::shared_ptr<engine::Group> newServiceScreen(engine::Display& display, engine::Group& parent,
                                                const ServiceFonts& fonts, ServiceScreen screen,
                                                std::vector<ServiceRow> rows);

// Shows "Achievement unlocked" with the name for 3 s at the top of `parent`.
std::shared_ptr<engine::Group> newServiceBanner(engine::Display& display, engine::Group& parent, engine::Timers& timers,
                                                const ServiceFonts& fonts, const std::string& name);

} // namespace service
