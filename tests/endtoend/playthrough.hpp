#pragma once
// One run of the real game's autoplay bot, headless, in a documents directory of its own, and the files it
// leaves: what every end-to-end test plays and reads.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace endtoend {

using nlohmann::json;
namespace fs = std::filesystem;

inline json readJson(const fs::path& file)
{
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

struct Playthrough
{
    fs::path dir;
    int status = -1;
    std::string output;
    json save, settings, copy, service;
};

// Runs `vantorel --headless --autoplay` with `arguments` (seed, until, choices, jump ...) in a fresh
// directory named after `name`; `choices`, when given, is written there and passed as the choice file.
inline Playthrough playBot(const std::string& name, const std::string& arguments, const json* choices = nullptr)
{
    Playthrough run;
    run.dir = fs::temp_directory_path() / ("vantorel-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    std::string choiceArgument;
    if (choices) {
        std::ofstream(run.dir / "choices.json") << choices->dump();
        choiceArgument = " --choices " + (run.dir / "choices.json").string();
    }
    const fs::path log = run.dir / "autoplay.log";
    const std::string command = std::string(VANTOREL_BINARY) + " --headless --autoplay " + arguments + choiceArgument +
                                " --documents " + (run.dir / "documents").string() + " --resources " +
                                VANTOREL_RESOURCES + " > " + log.string() + " 2>&1";
    run.status = WEXITSTATUS(std::system(command.c_str()));
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    const fs::path documents = run.dir / "documents";
    run.save = readJson(documents / "save.json");
    run.settings = readJson(documents / "settings.json");
    run.copy = readJson(documents / "copy.json");
    run.service = readJson(documents / "gameservice.json");
    return run;
}

// The last part of a run's output, for a failure message.
inline std::string tail(const std::string& output)
{
    return output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
}

} // namespace endtoend
