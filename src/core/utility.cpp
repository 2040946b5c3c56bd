/*
 * Cuts text at each literal separator, scanning left to right; the JSON overload only checks the
 * type before handing its string to the same loop.
 */
#include "core/utility.hpp"

namespace utility {

std::vector<std::string> splitString(std::string_view text, std::string_view separator, std::vector<std::string> output)
{
    if (separator.empty()) {
        output.emplace_back(text);
        return output;
    }
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        output.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The tail is added even when empty, so "a," split by "," gives "a" and "".
    output.emplace_back(text.substr(start));
    return output;
}

std::vector<std::string> splitString(const nlohmann::json& text, std::string_view separator,
                                     std::vector<std::string> output)
{
    if (!text.is_string())
        return {};
    return splitString(std::string_view(text.get_ref<const std::string&>()), separator, std::move(output));
}

} // namespace utility
