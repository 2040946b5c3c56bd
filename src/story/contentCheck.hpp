#pragma once

// The content checker behind `vantorel --check-content`: every content file against its form, every script
// line's markup, every picture, sound and track a line, a content file or the code asks for, how each scene
// ends, and whether the previews, chosen lines and keyed scripts cover the choices that reach them.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace story {

struct ContentReport
{
    std::vector<std::string> problems; // one printable line each: "CONTENT: data/s1e2.json scene 2 ...: ..."
    std::vector<std::string> warnings; // legal but likely not what the author meant; fail only a strict check
    std::vector<std::string> notes;    // things worth knowing that are not faults (a season not written yet)
    int files = 0;                     // content files read
    int lines = 0;                     // script lines checked
};

// Checks the resource tree at `resources` (data/, images/, audio/, fonts/ and the manifest.json the
// asset build writes). Never throws; a file that cannot be read is a problem like any other.
ContentReport checkContent(const std::filesystem::path& resources);

struct CheckOptions
{
    bool strict = false; // warnings fail the check too
};

// Runs the check and prints every problem, warning and note, then a summary line. Returns 0 when nothing
// is wrong (and, when strict, nothing was warned about).
int runContentCheck(const std::filesystem::path& resources, std::FILE* out, CheckOptions options = {});

} // namespace story
