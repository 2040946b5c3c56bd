// The end-to-end run: the autoplay bot plays the real game headless from a fresh documents directory,
// twice with different seeds, and the save it leaves is checked against the decisions it made.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "progression/unlock.hpp"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The run stops once this flag is set (or this episode completed): the credits of season 1 begin.
constexpr const char* kTarget = "finishedSeason1";
constexpr int kLastEpisode = 10; // the last season-1 episode the target completes

json readJson(const fs::path& file)
{
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

std::string crewOf(std::string decision)
{
    if (const auto fake = decision.find("fake"); fake != std::string::npos)
        decision.erase(fake, 4);
    return decision;
}

struct Playthrough {
    fs::path dir;
    int status = -1;
    std::string output;
    json save, settings, service;
};

Playthrough play(unsigned seed)
{
    Playthrough run;
    run.dir = fs::temp_directory_path() / ("vantorel-endtoend-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    const fs::path log = run.dir / "autoplay.log";
    const std::string command = std::string(VANTOREL_BINARY) + " --headless --autoplay --seed " + std::to_string(seed) +
                                " --until " + kTarget + " --documents " + (run.dir / "documents").string() +
                                " --resources " + VANTOREL_RESOURCES + " > " + log.string() + " 2>&1";
    run.status = WEXITSTATUS(std::system(command.c_str()));
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    run.save = readJson(run.dir / "documents" / "save.json");
    run.settings = readJson(run.dir / "documents" / "settings.json");
    run.service = readJson(run.dir / "documents" / "gameservice.json");
    return run;
}

class EndToEnd : public ::testing::TestWithParam<unsigned> {};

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
    const std::map<std::string, std::string> achievementOf{
        {"ein", "vnChooseEIN"},   {"rosie", "vnChooseROSIE"}, {"sarge", "vnChooseSARGE"},
        {"lacie", "vnChooseLACIE"}, {"null", "vnChooseNULL"},  {"kaking", "vnChooseKaking"}};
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

    // The log entries unlocked are exactly those the rules give for this progress. The last episode's end applied
    // the unlocks just before it was marked completed (the credits apply none), so its completion counts at the
    // next unlock pass, not yet.
    json fresh = run.save;
    fresh["unlocked"] = json::object();
    const std::string lastFlag = "s1e" + std::to_string(kLastEpisode);
    for (const char* records : {"choices", "choices_strict"})
        fresh[records][lastFlag].erase("completed");
    fresh["flags"].erase("unlocked");
    progression::unlockEntries(fresh);
    EXPECT_EQ(run.save["unlocked"], fresh["unlocked"]);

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
