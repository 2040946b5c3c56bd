// The end-to-end runs past season 1: the autoplay bot plays the real game headless from a new game into
// season 2 by each way in (Rez's Season 2 button, or leaving the shop and waiting out the countdown), and on
// to the end of the season; the save it leaves is checked against the decisions the bot printed.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "playthrough.hpp"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using endtoend::Playthrough;
using endtoend::tail;

// One bot run with a choice file's JSON, from a new game or, with `jump`, from that episode.
Playthrough play(const std::string& name, unsigned seed, const json& choices, const std::string& until,
                 const std::string& jump = "")
{
    return endtoend::playBot(
        "later-" + name,
        "--seed " + std::to_string(seed) + " --until " + until + (jump.empty() ? "" : " --jump " + jump), &choices);
}

// The episodes the bot says it started ("episode s2e4a started"), in order.
std::vector<std::string> started(const std::string& output)
{
    std::vector<std::string> files;
    static const std::regex line("AUTOPLAY: episode (s\\d+e\\d+[a-z]?) started");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        files.push_back((*it)[1]);
    return files;
}

// Every decision the bot printed ("choice s2e3/1: rosie") is the one the save keeps as the player's own.
void expectPrintedDecisionsSaved(const Playthrough& run)
{
    static const std::regex line("AUTOPLAY: choice (s\\d+e\\d+)/(\\d+): (\\w+)");
    int seen = 0;
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), line); it != std::sregex_iterator();
         ++it, ++seen) {
        const std::string flag = (*it)[1], scene = (*it)[2], decision = (*it)[3];
        SCOPED_TRACE(flag + "/" + scene);
        EXPECT_EQ(run.save["choices_strict"][flag][scene], decision);
    }
    EXPECT_GT(seen, 10);
}

std::string upper(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

// The achievement is complete both in the save's record and in the local game service.
void expectAchieved(const Playthrough& run, const std::string& achievement, bool achieved = true)
{
    SCOPED_TRACE(achievement);
    EXPECT_EQ(run.save.value("achievements", json::object()).value(achievement, false), achieved);
    const json reported = run.service.is_object() ? run.service.value("achievements", json::object()) : json::object();
    EXPECT_EQ(reported.contains(achievement) && reported[achievement].value("completed", false), achieved);
}

std::string flagOf(const std::string& rawFlag)
{
    return std::regex_replace(rawFlag, std::regex("[a-z]$"), "");
}

struct Route
{
    const char* name;
    unsigned seed;
    const char* shop; // Rez's answer after the season-1 credits
};

class LaterSeasons : public ::testing::TestWithParam<Route>
{
};

} // namespace

TEST_P(LaterSeasons, theBotPlaysIntoSeasonTwoAndToItsEnd)
{
    const Route route = GetParam();
    const Playthrough run = play(route.name, route.seed, json{{"shop", route.shop}}, "finishedSeason2");
    ASSERT_EQ(run.status, 0) << tail(run.output);
    EXPECT_NE(run.output.find("AUTOPLAY: no error line was printed"), std::string::npos);
    ASSERT_TRUE(run.save.is_object());

    // The way in: the shop's button plays the season-two cards; leaving the shop waits out the countdown.
    const auto shop = run.output.find("AUTOPLAY: screen shop");
    ASSERT_NE(shop, std::string::npos);
    const auto intro = run.output.find("AUTOPLAY: screen intro", shop);
    const auto firstEpisode = run.output.find("AUTOPLAY: episode s2e1 started", shop);
    ASSERT_NE(firstEpisode, std::string::npos);
    if (std::string(route.shop) == "season2") {
        EXPECT_LT(intro, firstEpisode);
    }

    // Every season-2 episode the bot started is completed in both records, in a file the order allows.
    const auto files = started(run.output);
    std::set<std::string> seasonTwo;
    for (const auto& file : files)
        if (file.rfind("s2", 0) == 0) {
            SCOPED_TRACE(file);
            const std::string flag = flagOf(file);
            EXPECT_TRUE(seasonTwo.insert(flag).second) << "played twice";
            EXPECT_EQ(run.save["choices_strict"][flag].value("completed", false), true);
            EXPECT_EQ(run.save["choices"][flag], run.save["choices_strict"][flag]);
        }
    for (const char* always : {"s2e1", "s2e4", "s2e5", "s2e6", "s2e7", "s2e8", "s2e9", "s2e10", "s2e11", "s2e12"})
        EXPECT_TRUE(seasonTwo.count(always)) << always;
    EXPECT_EQ(seasonTwo.count("s2e13") == 1, run.save["choices"]["s2e12"].value("5", "") == "sarge");
    expectPrintedDecisionsSaved(run);

    EXPECT_EQ(run.save["flags"].value("finishedSeason2", false), true);
    EXPECT_EQ(run.settings["flags"].value("finishedSeason2", false), true);
    ASSERT_TRUE(run.copy.is_object());
    EXPECT_EQ(run.copy["choices"]["s2e12"], run.save["choices"]["s2e12"]);
    // Season 2's ending is the crew member followed at its last decision.
    const std::string ending = run.save["choices"]["s2e12"].value("5", "");
    for (const char* crew : {"ein", "rosie", "sarge", "lacie"})
        expectAchieved(run, std::string("vnS2Ending") + upper(crew), ending == crew);
    fs::remove_all(run.dir);
}

INSTANTIATE_TEST_SUITE_P(BothWaysIn, LaterSeasons,
                         ::testing::Values(Route{"shopButton", 1, "season2"}, Route{"countdown", 2, "exit"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LaterSeasonsEnd, seasonThreePlaysThroughBothPhonesToTheFinishedGame)
{
    const Playthrough run = play("season3", 3, json::object(), "finishedSeason3", "s3e1");
    ASSERT_EQ(run.status, 0) << tail(run.output);
    EXPECT_NE(run.output.find("AUTOPLAY: no error line was printed"), std::string::npos);
    // The twisted phone at s3e9, then its second scene; the finale phone, then the final roll.
    const auto twisted = run.output.find("AUTOPLAY: screen intro", run.output.find("episode s3e9 started"));
    ASSERT_NE(twisted, std::string::npos);
    EXPECT_NE(run.output.find("summary of s3e9 shown", twisted), std::string::npos);
    const auto finale = run.output.find("AUTOPLAY: screen intro", run.output.find("episode s3e15"));
    ASSERT_NE(finale, std::string::npos);
    EXPECT_NE(run.output.find("AUTOPLAY: screen credits", finale), std::string::npos);

    const json& choices = run.save["choices"];
    for (int e = 1; e <= 15; ++e) {
        const std::string flag = "s3e" + std::to_string(e);
        SCOPED_TRACE(flag);
        const bool nano = choices.contains("s3e6");
        if (e == 6 && !nano)
            continue;
        EXPECT_EQ(choices[flag].value("completed", false), true);
    }
    expectPrintedDecisionsSaved(run);
    for (const json* document : {&run.save, &run.settings})
        EXPECT_EQ((*document)["flags"].value("finishedSeason3", false), true);
    ASSERT_TRUE(run.copy.is_object());
    EXPECT_EQ(run.copy["choices"]["s3e13"], run.save["choices"]["s3e13"]);
    for (const char* achievement : {"vnS3Apex", "vnS3Hand", "vnTheEnd"})
        expectAchieved(run, achievement);
    // s3e6 plays only while `nano` is set, and finishing it is NANO's ending.
    expectAchieved(run, "vnS3NanoEnding", choices.contains("s3e6"));
    fs::remove_all(run.dir);
}

TEST(LaterSeasonsEnd, eachCrewMemberFollowedAtEventHorizonHasAnEndingOfTheirOwn)
{
    const std::pair<const char*, char> endings[] = {{"ein", 'a'}, {"rosie", 'b'}, {"sarge", 'c'}, {"lacie", 'd'}};
    for (const auto& [crew, letter] : endings) {
        SCOPED_TRACE(crew);
        const Playthrough run =
            play(std::string("ending-") + crew, 1, json{{"s3e13/2", crew}}, "finishedSeason3", "s3e13");
        ASSERT_EQ(run.status, 0) << tail(run.output);
        EXPECT_NE(run.output.find(std::string("episode s3e14") + letter + " started"), std::string::npos);
        EXPECT_NE(run.output.find(std::string("episode s3e15") + letter + " started"), std::string::npos);
        EXPECT_EQ(run.save["flags"].value("finishedSeason3", false), true);
        for (const char* other : {"ein", "rosie", "sarge", "lacie"})
            expectAchieved(run, std::string("vnS3Ending") + upper(other), other == std::string(crew));
        fs::remove_all(run.dir);
    }
}

namespace {

// A run of the bot from an episode with some decisions fixed, and the files the order must then play in
// that order.
struct VariantRoute
{
    const char* name;
    const char* jump;
    json choices;
    const char* until;
    std::vector<std::string> files;
};

} // namespace

TEST(LaterSeasonsRoutes, everyVariantIsReachedByTheDecisionsTheOrderReads)
{
    const std::vector<VariantRoute> routes = {
        {"rosieLeads", "s2e1", {{"s2e1/3", "rosie"}}, "s2e3", {"s2e1", "s2e2", "s2e3"}},
        {"nullLeads", "s2e1", {{"s2e1/3", "null"}}, "s2e2", {"s2e1", "s2e3", "s2e2"}},
        {"swarmEin", "s1e2", {{"s1e2/2", "ein"}}, "s2e4", {"s1e2", "s2e1", "s2e4a"}},
        {"swarmRosie", "s1e2", {{"s1e2/2", "rosie"}}, "s2e4", {"s1e2", "s2e1", "s2e4b"}},
        {"swarmSarge", "s1e2", {{"s1e2/2", "sarge"}}, "s2e4", {"s1e2", "s2e1", "s2e4c"}},
        {"swarmLacie", "s1e2", {{"s1e2/2", "lacie"}}, "s2e4", {"s1e2", "s2e1", "s2e4d"}},
        {"graveyardFirst", "s2e7", {{"s2e7/3", "ein"}}, "s2e9", {"s2e7", "s2e8a", "s2e9b"}},
        {"countdownFirst", "s2e7", {{"s2e7/3", "rosie"}}, "s2e8", {"s2e7", "s2e9a", "s2e8b"}},
        {"allHands",
         "s2e7",
         {{"s2e7/2", "rosie"}, {"s2e7/3", "ein"}, {"s2e8/2", "ein"}, {"s2e9/2", "lacie"}},
         "s2e12",
         {"s2e7", "s2e8a", "s2e9b", "s2e10", "s2e11", "s2e12b"}},
        {"theHand", "s2e7", {{"s2e7/2", "ein"}}, "s2e12", {"s2e7", "s2e10", "s2e11", "s2e12a"}},
        // the selector leaves the s2e12 variant to chance; SARGE at its fifth decision leads to s2e13
        {"green", "s2e12", {{"s2e12/5", "sarge"}}, "s2e13", {"s2e13"}},
    };
    // The runs are independent: play them side by side.
    std::vector<Playthrough> runs(routes.size());
    std::vector<std::thread> players;
    for (std::size_t i = 0; i < routes.size(); ++i)
        players.emplace_back([&, i] {
            const VariantRoute& route = routes[i];
            runs[i] = play(std::string("route-") + route.name, 5, route.choices, route.until, route.jump);
        });
    for (auto& player : players)
        player.join();
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const VariantRoute& route = routes[i];
        const Playthrough& run = runs[i];
        SCOPED_TRACE(route.name);
        EXPECT_EQ(run.status, 0) << tail(run.output);
        EXPECT_EQ(run.output.find("whose button is not lit"), std::string::npos) << tail(run.output);
        // The files named are played in that order (others may come between).
        const auto files = started(run.output);
        std::size_t at = 0;
        for (const auto& file : files)
            if (at < route.files.size() && file == route.files[at])
                ++at;
        EXPECT_EQ(at, route.files.size()) << tail(run.output);
        fs::remove_all(run.dir);
    }
}
