#include "story/markup.hpp"

#include "core/utility.hpp"
#include "engine/platform/utf8.hpp"

namespace story {

namespace {

std::string expandShorthands(std::string_view line)
{
    std::string out;
    out.reserve(line.size() + 32);
    for (char c : line) {
        switch (c) {
        case '@':
            out += "{delay verySlow}";
            break;
        case '^':
            out += "{delay slow}";
            break;
        case '_':
            out += "{delay normal}";
            break;
        default:
            out += c;
        }
    }
    return out;
}

struct Span
{
    std::size_t open;  // byte index of the opening bracket
    std::size_t close; // byte index of the closing bracket
};

// The leftmost group: an opener, then the fewest characters that are not braces, then a closer. An opener
// whose run meets a "{" before any closer does not start a group; the search goes on after it.
std::optional<Span> findGroup(const std::string& text)
{
    for (std::size_t open = 0; open < text.size(); ++open) {
        if (text[open] != '{' && text[open] != '[')
            continue;
        for (std::size_t k = open + 1; k < text.size(); ++k) {
            if (text[k] == '}' || text[k] == ']')
                return Span{open, k};
            if (text[k] == '{')
                break;
        }
    }
    return std::nullopt;
}

} // namespace

MarkedLine parseMarkup(std::string_view line)
{
    std::string text = expandShorthands(line);
    MarkedLine marked;
    std::optional<std::size_t> joinsAt; // where a group closed by "}" was taken out, while "{" may follow
    while (auto group = findGroup(text)) {
        const int position =
            static_cast<int>(engine::platform::utf8Length(std::string_view(text).substr(0, group->open))) + 1;
        std::string commands = text.substr(group->open + 1, group->close - group->open - 1);
        // A group closed by "}" and one opened by "{" right after it run as one ("{a}{b}" is "a, b"). They
        // are joined once both are found, not by joining the text's "}{": a stray "}" beside a group would
        // then swallow the group's opener and show its commands as text. Other groups at one position:
        // the later wins.
        if (joinsAt == group->open && text[group->open] == '{')
            marked.commands[position] += ", " + commands;
        else {
            if (const auto earlier = marked.commands.find(position); earlier != marked.commands.end())
                marked.replaced.push_back(earlier->second);
            marked.commands[position] = std::move(commands);
        }
        joinsAt = text[group->close] == '}' ? std::optional<std::size_t>(group->open) : std::nullopt;
        text.erase(group->open, group->close - group->open + 1);
    }
    marked.text = std::move(text);
    return marked;
}

std::vector<Command> splitCommands(std::string_view group)
{
    std::vector<Command> commands;
    for (const std::string& item : utility::splitString(group, ", ")) {
        const auto words = utility::splitString(item, " ");
        Command command{std::string(words[0]), std::nullopt};
        if (words.size() > 1)
            command.argument = std::string(words[1]);
        commands.push_back(std::move(command));
    }
    return commands;
}

} // namespace story
