// The presentation commands: speaker tags, text colour, portraits and pictures, `transform`, sounds,
// loops and music.

#include "story/commands/presentation.hpp"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

#include "core/utility.hpp"

namespace story {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kTransformPresets{{
    {"fadeToBlack", "brightness/n/n/n/n/1/14000/n"},
    {"fadeToBlack2", "brightness/n/n/n/n/1/4000/n"},
    {"fadeToWhite", "brightness/n/n/n/n/1/8000/n"},
    {"fadeIn", "portrait/n/n/n/n/0/1000/true"},
    {"fadeOut", "portrait/n/n/n/n/0/1000/n"},
    {"flip", "portrait/n/-80/n/-1/n/n/n"},
    {"huge", "portrait/150/-150/2/2/n/n/n"},
    {"huger", "portrait/600/-300/4/4/n/n/n"},
    {"magnify", "portrait/-390/-32/0.05/0.05/n/500/true"},
    {"magnify2", "portrait/150/-150/2/2/n/500/n"},
    {"magnify3", "portrait/600/-300/4/4/n/500/n"},
    {"shrink", "portrait/150/-150/2/2/n/500/true"},
    {"tiny", "portrait/-390/-32/0.05/0.05/n/n/n"},
}};

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::optional<double> firstNumber(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t at = i;
        bool negative = false;
        if ((text[at] == '-' || text[at] == '+') && at + 1 < text.size()) {
            negative = text[at] == '-';
            ++at;
        }
        const std::size_t digits = at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        bool any = at > digits;
        std::size_t end = at;
        if (at < text.size() && text[at] == '.') {
            std::size_t fraction = at + 1;
            while (fraction < text.size() && isDigit(text[fraction]))
                ++fraction;
            if (fraction > at + 1) {
                any = true;
                end = fraction;
            }
        }
        if (!any)
            continue;
        const double value = std::stod(std::string(text.substr(digits, end - digits)));
        return negative ? -value : value;
    }
    return std::nullopt;
}

std::optional<std::string_view> transformPreset(std::string_view name)
{
    for (const auto& [preset, spec] : kTransformPresets)
        if (preset == name)
            return spec;
    return std::nullopt;
}

TransformSpec parseTransform(std::string_view specOrPreset)
{
    const std::string_view spec = transformPreset(specOrPreset).value_or(specOrPreset);
    std::vector<std::string> fields = utility::splitString(spec, "/");
    fields.resize(8);
    TransformSpec out;
    out.target = fields[0];
    out.x = firstNumber(fields[1]).value_or(0);
    out.y = firstNumber(fields[2]).value_or(0);
    out.xScale = firstNumber(fields[3]).value_or(1);
    out.yScale = firstNumber(fields[4]).value_or(1);
    out.alpha = firstNumber(fields[5]).value_or(1);
    out.time = firstNumber(fields[6]);
    out.from = fields[7] == "true";
    return out;
}

SoundRequest soundRequest(std::string_view argument)
{
    using Kind = SoundRequest::Kind;
    SoundRequest request;
    const double ms = firstNumber(argument).value_or(8000);
    if (argument.find("fadeOut") != std::string_view::npos)
        request = {Kind::fadeOut, ms};
    else if (argument.find("fadeSound") != std::string_view::npos)
        request = {Kind::fadeSound, ms};
    else if (argument.find("fadeVoice") != std::string_view::npos)
        request = {Kind::fadeVoice, ms};
    else if (argument.find("reset") != std::string_view::npos)
        request.kind = Kind::reset;
    return request;
}

} // namespace story
