#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/data.hpp"
#include "engine/log.hpp"
#include "engine/platform/files.hpp"

namespace progressiontest {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::int64_t kTuesdayTen = 1704189600; // Tuesday 2024-01-02 10:00
constexpr int kTuesday = 3;

// A data store on a fresh documents directory, with a resource tree of its own so each test can add the
// episode files it needs. Printed lines are captured; the wall clock stands at 10:00 on a Tuesday.
class StoreTest : public testing::Test
{
  protected:
    StoreTest()
    {
        // pid and suite keep parallel runs (and suites sharing a test name) out of each other's folders
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("vantorel-progression-" + std::to_string(::getpid()) + "-" +
                                            info->test_suite_name() + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(documents());
        fs::create_directories(resources() / "data");
        for (const char* file : {"constants.json", "config.json", "s1e1.json", "unlockables.json"})
            fs::copy_file(fs::path(VANTOREL_FIXTURES) / "data" / file, resources() / "data" / file);
        log.setSink([this](std::string_view line) { lines.emplace_back(line); });
        files = std::make_unique<engine::platform::Files>(documents(), resources(), log);
        data.log = &log;
        data.files = files.get();
        data.now = [this] { return now; };
        data.weekday = [this] { return weekday; };
        data.loadHard("Linux");
        data.settings = data.hard.defaultSettings;
        lines.clear();
    }
    ~StoreTest() override { fs::remove_all(root); }

    fs::path documents() const { return root / "documents"; }
    fs::path resources() const { return root / "resources"; }

    // An episode content file in the resources.
    void addEpisode(const std::string& rawFlag, const std::string& discovery) const
    {
        writeJson(resources() / "data" / (rawFlag + ".json"),
                  {{"text", json::array({json::array({"{end}"})})}, {"discovery", discovery}});
    }
    static void writeJson(const fs::path& path, const json& value) { std::ofstream(path) << value.dump(2); }
    json readDocument(const std::string& name) const
    {
        std::ifstream in(documents() / (name + ".json"));
        return json::parse(in, nullptr, false);
    }
    bool hasDocument(const std::string& name) const { return fs::exists(documents() / (name + ".json")); }

    // Every draw takes the lowest value.
    static int lowest(int low, int) { return low; }

    fs::path root;
    engine::Log log;
    std::vector<std::string> lines;
    std::unique_ptr<engine::platform::Files> files;
    core::Data data;
    std::int64_t now = kTuesdayTen;
    int weekday = kTuesday;
};

} // namespace progressiontest
