#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/time.hpp"
#include "engine/timer.hpp"
#include "service/localGameService.hpp"

using nlohmann::json;
using service::AchievementAnswer;
using service::LocalGameService;

namespace {

class LocalGameServiceTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's directories.
        dir = std::filesystem::temp_directory_path() /
              ("vantorel-gameservice-" + std::to_string(::getpid()) + "-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an aborted run with the same process id may have left, since an old file
        // would be loaded as the starting record.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        log.setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path file() const { return dir / "gameservice.json"; }
    void advance(engine::Millis ms) { timers.advanceTo(clock.now() + ms); }
    // Reads the file anew on each call. A missing file makes json::parse throw, so a test has to
    // move the clock past the write first.
    json onDisk() const { return json::parse(std::ifstream(file())); }

    std::filesystem::path dir;
    engine::FrameClock clock;
    // The timers belong to the fixture and outlive the service a test makes, which the last test
    // depends on.
    engine::Timers timers{clock};
    engine::Log log;
    std::vector<std::string> lines;
};

} // namespace

TEST_F(LocalGameServiceTest, thePlayerIsSignedInOnALaterFrame)
{
    LocalGameService service(file(), timers, log);
    bool signedIn = false;
    service.initialize([&](bool yes) { signedIn = yes; });
    EXPECT_FALSE(signedIn);
    advance(LocalGameService::kAnswerDelay);
    EXPECT_TRUE(signedIn);
}

TEST_F(LocalGameServiceTest, progressKeepsItsHighestValueAndAnswersLater)
{
    LocalGameService service(file(), timers, log);
    std::vector<AchievementAnswer> answers;
    auto collect = [&](const AchievementAnswer& answer) { answers.push_back(answer); };

    service.reportAchievement("zizizOzodCombo40", 50.0, true, collect);
    // The lower 2 % is still answered, but with the 50 % that was kept.
    service.reportAchievement("zizizOzodCombo40", 2.0, true, collect);
    // A report without a percentage completes the achievement, which the answer gives as 100 %.
    service.reportAchievement("vnSpeechless", std::nullopt, true, collect);
    EXPECT_TRUE(answers.empty());
    advance(LocalGameService::kAnswerDelay);

    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].percent, 50);
    EXPECT_FALSE(answers[0].completed);
    EXPECT_EQ(answers[1].percent, 50); // the service keeps the highest progress
    EXPECT_EQ(answers[2].identifier, "vnSpeechless");
    EXPECT_TRUE(answers[2].completed);
    EXPECT_EQ(answers[2].percent, 100);
    EXPECT_EQ(onDisk()["achievements"]["vnSpeechless"]["completed"], true);
    EXPECT_EQ(onDisk()["achievements"]["zizizOzodCombo40"]["percent"], 50);
}

TEST_F(LocalGameServiceTest, leaderboardsKeepTheBestScoreAcrossRestarts)
{
    {
        LocalGameService service(file(), timers, log);
        service.reportScore("zizizOzodCombo", 12);
        service.reportScore("zizizOzodCombo", 7);
        service.reportScore("zerUdavCombo", 3);
        service.reportAchievement("revuRizidTotal25", 100.0, false, {});
    }
    LocalGameService again(file(), timers, log);
    EXPECT_EQ(again.bestScore("zizizOzodCombo"), 12);
    EXPECT_EQ(again.bestScore("zerUdavCombo"), 3);
    // A leaderboard without a score gives an empty result, not 0.
    EXPECT_FALSE(again.bestScore("revuRizidCombo"));
    EXPECT_TRUE(again.achievements().at("revuRizidTotal25").completed);
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir / "gameservice.json.tmp"));
}

TEST_F(LocalGameServiceTest, theBannerShowsOnceWhenAnAchievementFirstCompletes)
{
    LocalGameService service(file(), timers, log);
    std::vector<std::string> banners;
    service.setBannerHandler([&](const std::string& identifier) { banners.push_back(identifier); });
    // 33 % is not complete and shows nothing, the first 100 % shows the banner, and the second
    // finds the achievement already complete. The last report completes vnTheEnd, but passes false
    // for the banner.
    service.reportAchievement("vnChooseEIN", 33.0, true, {});
    service.reportAchievement("vnChooseEIN", 100.0, true, {});
    service.reportAchievement("vnChooseEIN", 100.0, true, {});
    service.reportAchievement("vnTheEnd", std::nullopt, false, {});
    advance(LocalGameService::kAnswerDelay);
    EXPECT_EQ(banners, std::vector<std::string>{"vnChooseEIN"});
}

TEST_F(LocalGameServiceTest, loadAndResetReadTheSameRecord)
{
    LocalGameService service(file(), timers, log);
    service.reportAchievement("vnNano", std::nullopt, false, {});
    service.reportAchievement("vnStardust", 40.0, false, {});
    std::vector<AchievementAnswer> loaded;
    service.loadAchievements([&](const std::vector<AchievementAnswer>& all) { loaded = all; });
    advance(LocalGameService::kAnswerDelay);
    ASSERT_EQ(loaded.size(), 2u);

    service.resetAchievements();
    // The record is empty at once; the file follows after the delay and keeps "achievements" as an
    // empty object.
    EXPECT_TRUE(service.achievements().empty());
    advance(LocalGameService::kAnswerDelay);
    EXPECT_EQ(onDisk()["achievements"], json::object());
}

TEST_F(LocalGameServiceTest, aBurstOfReportsIsWrittenOnceWithTheAnswers)
{
    LocalGameService service(file(), timers, log);
    for (int percent = 10; percent <= 40; percent += 10)
        service.reportAchievement("vnChooseLACIE", double(percent), false, {});
    // Four reports of 10, 20, 30 and 40 % leave no file yet; after the delay it holds the 40.
    EXPECT_FALSE(std::filesystem::exists(file()));
    advance(LocalGameService::kAnswerDelay);
    EXPECT_EQ(onDisk()["achievements"]["vnChooseLACIE"]["percent"], 40);
}

TEST_F(LocalGameServiceTest, aMalformedFileStartsEmptyWithOneLine)
{
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the service opens the file.
    std::ofstream(file()) << "{ not json";
    LocalGameService service(file(), timers, log);
    EXPECT_TRUE(service.achievements().empty());
    // The bad file is reported in exactly one line, and construction goes on with an empty record.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("GAMESERVICE:", 0), 0u);
}

TEST_F(LocalGameServiceTest, answersDueAfterTheServiceIsGoneAreDropped)
{
    bool answered = false;
    {
        LocalGameService service(file(), timers, log);
        service.reportAchievement("vnBrian", std::nullopt, true, [&](const AchievementAnswer&) { answered = true; });
    }
    // The delay runs out after the service has been destroyed, while the timers still exist; its
    // pending answer must not be called.
    advance(LocalGameService::kAnswerDelay);
    EXPECT_FALSE(answered);
}
