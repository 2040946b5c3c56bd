// The content loaders on any JSON text: every parser reports problems as lines and never crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/content.hpp"
#include "engine/platform/files.hpp"

// One input is one JSON document. Text that yields no value ends the run early; anything else goes
// to all the loaders in turn, whatever its shape, so each also meets documents meant for another.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string why;
    const auto value = engine::platform::parseJsonBounded(
        std::string_view(reinterpret_cast<const char*>(data), size), why, engine::platform::kMaxContentFileBytes);
    if (!value)
        return 0;
    // Shared by the parsers below and dropped at the end: what they report doesn't affect the
    // result.
    core::Problems problems;
    core::parseEpisode(*value, "s1e1", problems);
    core::parseGreetings(*value, "greetings", problems);
    core::parseChatter(*value, "chatter", problems);
    core::parseUnlockables(*value, "unlockables", problems);
    core::parseShop(*value, "shop", problems);
    core::parseCredits(*value, "credits", problems);
    core::parseSummary(*value);
    core::parseSceneLines(*value);
    core::parseScript(*value, "script", problems);
    // The last two parsers take plain text, so only a document that is a single JSON string
    // reaches them.
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        core::parseRange(text);
        core::parseChatterCondition(text);
    }
    return 0;
}
