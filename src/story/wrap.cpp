/*
 * Breaks a parsed line into rows by measured width, keeps the first two as the shown text and
 * turns what is left back into markup that can be played as a line of its own. Command positions
 * refer to the parsed text, so they are moved to match the shown text or written into the rest as
 * braced groups.
 */
#include "story/wrap.hpp"

#include <vector>

#include "engine/platform/utf8.hpp"

namespace story {

namespace {

// A hyphen stays with the word before it, so "well-known" may break after "well-".
bool isSeparator(const std::string& c)
{
    return c == " " || c == "\t" || c == "\n" || c == "\r" || c == "\v" || c == "\f" || c == "-";
}

std::string join(const std::vector<std::string>& chars, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += chars[i];
    return out;
}

std::string braced(const std::string& group)
{
    std::string out;
    out.reserve(group.size() + 2);
    return out.append(1, '{').append(group).append(1, '}');
}

// Groups that land on the same position are joined with a comma, the mark between commands in a
// group, so neither is lost.
void addGroup(std::map<int, std::string>& commands, int position, const std::string& group)
{
    auto [it, fresh] = commands.try_emplace(position, group);
    if (!fresh)
        it->second.append(", ").append(group);
}

} // namespace

WrappedLine wrapLine(const MarkedLine& line, const Measure& measure, double boxWidth)
{
    const std::vector<std::string> chars = engine::platform::utf8Characters(line.text);
    const std::size_t n = chars.size();
    std::size_t first = 0;
    while (first < n && isSeparator(chars[first]))
        ++first;

    // Line ends as character indices: lines[i] is the end of line i + 1.
    const double space = measure(" ");
    std::vector<std::size_t> lineEnds;
    double room = boxWidth;
    bool lineHasWords = false;
    for (std::size_t start = first; start < n;) {
        std::size_t end = start;
        while (end < n && !isSeparator(chars[end]))
            ++end;
        while (end < n && isSeparator(chars[end]))
            ++end;
        const double width = measure(join(chars, start, end));
        // With a box of 100, a space of 5 and words of 40, 40 and 30, the room falls to 55 and
        // then 10; the third word needs 35, so it starts a new row and leaves 65.
        if (room < width + space) {
            // False just for the first word, so one wider than the box does not leave an empty row
            // before it.
            if (lineHasWords)
                lineEnds.push_back(start);
            room = boxWidth - width - space;
        } else {
            room -= width + space;
        }
        lineHasWords = true;
        start = end;
    }
    if (lineHasWords)
        lineEnds.push_back(n);

    // Text without words gives no rows: both ends then equal first and the shown text is empty.
    const std::size_t end1 = lineEnds.empty() ? first : lineEnds[0];
    const std::size_t end2 = lineEnds.size() > 1 ? lineEnds[1] : end1;
    WrappedLine wrapped;
    wrapped.raw_text = join(chars, first, end1);
    if (end2 > end1)
        wrapped.raw_text.append(1, '\n').append(join(chars, end1, end2));
    const int shownLength = static_cast<int>(engine::platform::utf8Length(wrapped.raw_text));
    const bool hasRemainder = end2 < n;

    std::map<std::size_t, std::string> writtenBack; // character index in the text → group
    std::string atRemainderEnd;
    for (const auto& [position, group] : line.commands) {
        // Positions count from 1 and must not be lower. A group among the dropped leading
        // separators moves to the first kept character.
        std::size_t q = std::max<std::size_t>(static_cast<std::size_t>(position - 1), first);
        if (q < end1)
            addGroup(wrapped.commands, static_cast<int>(q - first) + 1, group);
        else if (q < end2)
            addGroup(wrapped.commands, static_cast<int>(end1 - first) + 2 + static_cast<int>(q - end1), group);
        else if (!hasRemainder || q == end2)
            addGroup(wrapped.commands, shownLength + 1, group);
        else if (q >= n)
            atRemainderEnd += braced(group);
        else
            writtenBack[q] += braced(group);
    }
    if (hasRemainder) {
        std::string rest;
        // Each group goes back in front of its character, so wrapping the rest later finds it at
        // the same place.
        for (std::size_t i = end2; i < n; ++i) {
            if (auto it = writtenBack.find(i); it != writtenBack.end())
                rest += it->second;
            rest += chars[i];
        }
        wrapped.remainder = rest + atRemainderEnd;
    }
    return wrapped;
}

} // namespace story
