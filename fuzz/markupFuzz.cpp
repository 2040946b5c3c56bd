// The markup parser and the wrapper on any line: no crash, no undefined behaviour, no hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "story/markup.hpp"
#include "story/wrap.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const story::MarkedLine marked = story::parseMarkup(line);
    // Every byte 9 units wide: the wrapper's breaks and carries are exercised, not the font.
    const auto wrapped = story::wrapLine(marked, [](std::string_view text) { return 9.0 * static_cast<double>(text.size()); });
    if (wrapped.remainder)
        story::wrapLine(story::parseMarkup(*wrapped.remainder), [](std::string_view text) { return 9.0 * static_cast<double>(text.size()); });
    for (std::size_t start = 0; start < size && start < 64; start += 7)
        story::splitCommands(line.substr(start));
    return 0;
}
