#pragma once

#include "../support/frames.hpp"
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../engine/engineFixture.hpp"
#include "core/game.hpp"
#include "core/hard.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/platform/files.hpp"
#include "story/story.hpp"
#include "story/text.hpp"

namespace storytest {

/// A mono 16-bit WAV of the given length, so the silent mixer knows how long it plays.
inline void writeWav(const std::filesystem::path& file, int ms)
{
    std::filesystem::create_directories(file.parent_path());
    const std::uint32_t rate = 8000, samples = rate * static_cast<std::uint32_t>(ms) / 1000, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out << std::string(bytes, '\0');
}

/// A Game on a headless 1280 x 720 engine (16:9, the @2x font) with the baked font in its resources, a
/// fresh-looking state with the four first crew flags, the log captured and time moved by hand.
class StoryFixture : public ::testing::Test {
public:
    static constexpr int kDelay = 30; // ms per character in these tests

protected:
    explicit StoryFixture(int width = 1280, int height = 720) : he(width, height), game{*he.engine}
    {
        std::filesystem::copy(std::filesystem::path(VANTOREL_RESOURCES) / "fonts", resources() / "fonts",
                              std::filesystem::copy_options::recursive);
        game.data.log = &he.engine->log();
        game.data.files = &he.engine->files();
        game.data.hard.defaultDelay = kDelay;
        game.data.settings = core::Json{{"music", true}, {"sound", true}, {"voice", true}};
        game.data.state = core::Json{{"flags", {{"ein", true}, {"rosie", true}, {"sarge", true}, {"lacie", true}}},
                                     {"episode", {{"flag", "s1e1"}, {"rawFlag", "s1e1"}, {"sceneNumber", 1}}}};
        game.sound.attach(he.engine->audio().shared_from_this(), he.engine->timers());
    }

    std::filesystem::path resources() const { return he.dir.path / "resources"; }
    engine::Engine& engine() { return *he.engine; }
    story::Story& module() { return story::storyModule(game); }

    /// The engine's own frames, undrawn, until exactly ms have passed.
    void advance(engine::Millis ms) { testsupport::runFramesUndrawn(engine(), ms); }

    /// Records every run of the named commands as "name argument" (argument "-" when none).
    void record(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            module().commandList[name] = [this, name](story::TextObject&, const std::optional<std::string>& arg) {
                ran.push_back(std::string(name) + " " + arg.value_or("-"));
            };
    }

    std::vector<std::string> errors() const { return he.lines; }

    enginetest::HeadlessEngine he;
    core::Game game;
    std::vector<std::string> ran;
};

} // namespace storytest
