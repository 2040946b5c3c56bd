// The end-to-end run: the autoplay bot plays the real game headless from a fresh documents directory,
// twice with different seeds, and the save it leaves is checked against the decisions it reported and
// against this test's own reading of the log's rules.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "playthrough.hpp"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using endtoend::Playthrough;
using endtoend::readJson;

// The run stops once this flag is set (or this episode completed): the credits of season 1 begin.
constexpr const char* kTarget = "finishedSeason1";
constexpr int kLastEpisode = 10; // the last season-1 episode the target completes

std::string crewOf(std::string decision)
{
    if (const auto fake = decision.find("fake"); fake != std::string::npos)
        decision.erase(fake, 4);
    return decision;
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "AUTOPLAY: choice s1e2/3: rosie" lines: where -> crew key.
std::map<std::string, std::string> reportedDecisions(const std::string& output)
{
    static const std::regex line(R"(AUTOPLAY: choice (s[0-9]+e[0-9]+/[0-9]+): ([A-Za-z0-9]+))");
    std::map<std::string, std::string> decisions;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        decisions[(*it)[1]] = (*it)[2];
    return decisions;
}

// The ship's log entries that season 1 can open, read from the log's rules as a player would and written out
// here on their own: an episode's end, three decisions for one crew member, a record in the waiting room's
// games (the kitchen's and the block breaker's too, which season 1 already offers).
std::set<int> expectedEntries(const std::set<std::string>& completed, const std::map<std::string, int>& made,
                              const json& minigame, bool s1e3Scene2)
{
    std::set<int> entries;
    const auto done = [&](const char* flag) { return completed.count(flag) > 0; };
    const auto chose = [&](const char* crew) { return made.count(crew) && made.at(crew) >= 3; };
    const auto record = [&](const char* game, const char* field) {
        const json& value = minigame.is_object() && minigame.contains(game) && minigame[game].is_object()
                                ? minigame[game].value(field, json(0))
                                : json(0);
        return value.is_number() ? value.get<double>() : 0.0;
    };
    for (auto [entry, flag] : {std::pair{1, "s1e1"}, std::pair{2, "s1e4"}, std::pair{3, "s1e5"}, std::pair{4, "s1e6"},
                               std::pair{5, "s1e7"}, std::pair{6, "s1e8"}})
        if (done(flag))
            entries.insert(entry);
    for (auto [entry, crew] : {std::pair{7, "rosie"}, std::pair{8, "sarge"}, std::pair{9, "lacie"}})
        if (chose(crew))
            entries.insert(entry);
    if (chose("ein")) {
        entries.insert(20);
        for (auto [entry, flag] : {std::pair{21, "s1e6"}, std::pair{22, "s1e8"}, std::pair{23, "s1e10"}})
            if (done(flag))
                entries.insert(entry);
    }
    // Ziziz Ozod: best combos of 5, 10 and 20, asteroids shot 25 to 400; the last three only once the s1e3
    // choice has been made.
    const double combo = record("zizizOzod", "maxCombo");
    const double asteroids = record("zizizOzod", "asteroids");
    for (auto [entry, need, late] :
         {std::tuple{10, 5.0, false}, std::tuple{11, 10.0, false}, std::tuple{12, 20.0, true}})
        if (combo >= need && (!late || s1e3Scene2))
            entries.insert(entry);
    for (auto [entry, need, late] :
         {std::tuple{13, 25.0, false}, std::tuple{14, 50.0, false}, std::tuple{15, 100.0, false},
          std::tuple{16, 200.0, false}, std::tuple{17, 300.0, true}, std::tuple{18, 400.0, true}})
        if (asteroids >= need && (!late || s1e3Scene2))
            entries.insert(entry);
    for (auto [entry, need] : {std::pair{34, 25.0}, std::pair{35, 50.0}, std::pair{36, 100.0}})
        if (record("zerUdav", "maxCombo") >= need)
            entries.insert(entry);
    for (auto [entry, need] : {std::pair{55, 1.0}, std::pair{56, 2.0}, std::pair{57, 3.0}})
        if (record("ruzevuDuze", "maxLevel") >= need)
            entries.insert(entry);
    return entries;
}

Playthrough play(unsigned seed)
{
    return endtoend::playBot("endtoend-" + std::to_string(seed),
                             "--seed " + std::to_string(seed) + " --until " + kTarget);
}

class EndToEnd : public ::testing::TestWithParam<unsigned>
{
};

} // namespace

TEST_P(EndToEnd, theBotPlaysTheSeasonAndTheSaveHoldsItsDecisions)
{
    const Playthrough run = play(GetParam());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("AUTOPLAY: reached ") + kTarget), std::string::npos);
    EXPECT_NE(run.output.find("AUTOPLAY: no error line was printed"), std::string::npos);
    ASSERT_TRUE(run.save.is_object());

    // Every episode played is completed in both records, and the player's own decisions are the ones kept.
    std::map<std::string, int> made; // crew statistic -> decisions for that crew member
    for (int e = 1; e <= kLastEpisode; ++e) {
        const std::string flag = "s1e" + std::to_string(e);
        SCOPED_TRACE(flag);
        const json& strict = run.save["choices_strict"][flag];
        EXPECT_EQ(strict.value("completed", false), true);
        EXPECT_EQ(run.save["choices"][flag], strict);
        for (const auto& [scene, decision] : strict.items())
            if (scene != "completed" && decision.is_string())
                ++made[crewOf(decision.get<std::string>())];
    }
    ASSERT_FALSE(made.empty());

    // The crew statistics count the decisions; the game service holds the choose-a-crew-member progress.
    const std::map<std::string, std::string> achievementOf{{"ein", "vnChooseEIN"},     {"rosie", "vnChooseROSIE"},
                                                           {"sarge", "vnChooseSARGE"}, {"lacie", "vnChooseLACIE"},
                                                           {"null", "vnChooseNULL"},   {"kaking", "vnChooseKaking"}};
    for (const auto& [crew, achievement] : achievementOf) {
        SCOPED_TRACE(crew);
        const int count = made.count(crew) ? made.at(crew) : 0;
        EXPECT_EQ(run.save["stats"].value(crew, 0.0), count);
        const json& reported = run.service["achievements"][achievement];
        const double percent = std::min(100.0, 100.0 * count / 3);
        EXPECT_NEAR(reported.value("percent", -1.0), percent, 1.0);
        EXPECT_EQ(reported.value("completed", false), count >= 3);
        EXPECT_EQ(run.save["achievements"].value(achievement, false), count >= 3);
    }

    // The decisions the bot reported are the ones the save keeps, scene by scene.
    const std::map<std::string, std::string> reported = reportedDecisions(run.output);
    ASSERT_FALSE(reported.empty());
    std::size_t kept = 0;
    for (int e = 1; e <= kLastEpisode; ++e) {
        const std::string flag = "s1e" + std::to_string(e);
        for (const auto& [scene, decision] : run.save["choices_strict"][flag].items()) {
            if (scene == "completed" || !decision.is_string())
                continue;
            ++kept;
            const auto said = reported.find(flag + "/" + scene);
            ASSERT_NE(said, reported.end()) << flag << "/" << scene << " was never reported";
            EXPECT_EQ(lower(said->second), decision.get<std::string>()) << flag << "/" << scene;
        }
    }
    EXPECT_EQ(kept, reported.size());

    // The log entries unlocked are exactly those this test's own reading of the rules gives. The last episode's
    // end applied the unlocks just before it was marked completed (the credits apply none), so its completion
    // counts at the next unlock pass, not yet.
    std::set<std::string> completed;
    for (int e = 1; e < kLastEpisode; ++e)
        completed.insert("s1e" + std::to_string(e));
    const bool s1e3Scene2 = run.save["choices_strict"]["s1e3"].contains("2");
    std::set<int> unlocked;
    for (const auto& [entry, open] : run.save["unlocked"].items())
        if (open == true)
            unlocked.insert(std::stoi(entry));
    EXPECT_EQ(unlocked, expectedEntries(completed, made, run.save["minigame"], s1e3Scene2));

    if (std::string(kTarget) == "finishedSeason1") {
        EXPECT_EQ(run.save["flags"].value("finishedSeason1", false), true);
        EXPECT_EQ(run.settings["flags"].value("finishedSeason1", false), true);
        const json copy = readJson(run.dir / "documents" / "copy.json");
        ASSERT_TRUE(copy.is_object());
        EXPECT_EQ(copy["choices"]["s1e10"], run.save["choices"]["s1e10"]);
        EXPECT_EQ(run.service["achievements"]["vnBeatSeasonOne"].value("completed", false), true);
    }
    fs::remove_all(run.dir);
}

INSTANTIATE_TEST_SUITE_P(TwoSeeds, EndToEnd, ::testing::Values(1u, 2u));
