/*
 * Turns names given by the game into paths inside a documents or a resource directory, locates
 * those two directories, and reads and writes whole files, with JSON on top. JSON coming in passes
 * through readFile() and then parseJsonBounded(), which checks size, then nesting, then parses.
 * After a failed parse readJson() only logs, while readPlayerTable() also has keepAside() rename
 * the file, so a later save cannot overwrite it. Writing runs from writeJsonAtomic() to
 * writeFileAtomic(), which fills a temporary file and renames it over the real one.
 */
#include "engine/platform/files.hpp"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/log.hpp"

namespace fs = std::filesystem;

namespace engine::platform {

namespace {

/// A name relative to base that stays inside it; empty for absolute names and ones that climb out.
fs::path inside(const fs::path& base, std::string_view name)
{
    // Works on the text alone, so the file need not exist: "a/../b" becomes "b", and "a/../../b"
    // becomes "../b".
    const fs::path relative = fs::path(name).lexically_normal();
    if (relative.empty() || relative.is_absolute() || relative.has_root_name())
        return {};
    // After normalising, a relative path can hold ".." only at its front, so looking at the first
    // element is enough.
    const auto first = *relative.begin();
    if (first == "..")
        return {};
    return base / relative;
}

std::string describe(int error)
{
    return std::strerror(error);
}

} // namespace

Files::Files(fs::path documents, fs::path resources, Log& log)
    : m_documents(std::move(documents)), m_resources(std::move(resources)), m_log(log)
{
}

fs::path Files::documentPath(std::string_view name) const
{
    fs::path path = inside(m_documents, name);
    if (path.empty())
        m_log.error("FILES: Refused the path \"" + std::string(name) + "\": it leaves the documents directory");
    return path;
}

fs::path Files::resourcePath(std::string_view name) const
{
    fs::path path = inside(m_resources, name);
    if (path.empty())
        m_log.error("FILES: Refused the path \"" + std::string(name) + "\": it leaves the resource directory");
    return path;
}

bool Files::resourceExists(std::string_view name) const
{
    // Uses inside() rather than resourcePath(), so asking about a refused name logs nothing. The
    // error_code overload turns a failed lookup into false instead of an exception.
    const fs::path path = inside(m_resources, name);
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

std::vector<std::string> Files::listResourceFolder(std::string_view folder) const
{
    // inside() answers an empty name with an empty path, which means refused, so the resource root
    // needs its own case.
    const fs::path path = folder.empty() ? m_resources : inside(m_resources, folder);
    return path.empty() ? std::vector<std::string>{} : listFolder(path);
}

bool Files::removeDocument(std::string_view name) const
{
    // A refused name is logged by documentPath() and gives false, as do a missing file and a
    // failed removal.
    const fs::path path = documentPath(name);
    std::error_code error;
    return !path.empty() && fs::remove(path, error);
}

fs::path documentsDirectory(const std::string& override, Log& log)
{
    if (!override.empty()) {
        std::error_code error;
        // An existing directory is no error here although the call then returns false, hence the
        // test of error. The path is returned even after a failure.
        fs::create_directories(override, error);
        if (error)
            log.error("FILES: Could not create the documents directory " + override + ": " + error.message());
        return fs::path(override);
    }
    // SDL allocates this string and leaves freeing it to the caller, so the pointer carries
    // SDL_free as its deleter.
    std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath("Vantorel", "Vantorel"), SDL_free);
    if (!pref) {
        log.error(std::string("FILES: No documents directory (") + SDL_GetError() + "); using the current one");
        return fs::current_path();
    }
    return fs::path(pref.get());
}

fs::path resourceDirectory(const std::string& override)
{
    if (!override.empty())
        return fs::path(override);
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
    return resourcesBeside(base ? fs::path(base.get()) : fs::current_path());
}

fs::path resourcesBeside(const fs::path& executableDir)
{
    // The build tree keeps them beside the game; an installed game (PREFIX/bin) in PREFIX/share/vantorel.
    const fs::path built = executableDir / "resources";
    // For a game in /usr/bin this gives /usr/share/vantorel.
    const fs::path installed = (executableDir / ".." / "share" / "vantorel").lexically_normal();
    std::error_code error;
    // The folder beside the game wins when both exist. With neither present the result is still
    // that folder, so callers may get a path that does not exist.
    if (!fs::is_directory(built, error) && fs::is_directory(installed / "data", error))
        return installed;
    return built;
}

std::vector<std::string> listFolder(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // increment(error) is used because ++ would throw on a read failure. An error ends the loop,
    // and the names gathered so far are returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // Directory iteration has no defined order; sorting gives callers the same list each time.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    // An empty file inserts no characters, which sets the fail state of bytes and not of in, so
    // the result is an empty string rather than nothing.
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

namespace {

/// The deepest nesting of brackets outside strings, counted without recursion; stops once past limit.
int nestingDepth(std::string_view text, int limit)
{
    // {"a":[1]} gives 2, and "[[" inside quotes gives 0. Bracket kinds are not matched and surplus
    // closers can take depth below zero; such text is not valid JSON, so the parser rejects it
    // afterwards.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // With a limit of 64 the 65th open level returns 65 at once, which is all the caller
            // needs to know.
            if (deepest > limit)
                return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// A name beside the damaged file that no earlier keep has taken: save.corrupt-1704189600.json, then -2, -3 ...
fs::path corruptName(const fs::path& file, std::int64_t moment)
{
    std::string stem = file.stem().string() + ".corrupt-" + std::to_string(moment);
    fs::path candidate = file.parent_path() / (stem + ".json");
    std::error_code error;
    // symlink_status sees a dangling link as taken, where exists() would call the name free. A
    // lookup that fails also counts as taken, so the bound on n is what ends the loop in an
    // unreadable folder.
    for (int n = 2; fs::symlink_status(candidate, error).type() != fs::file_type::not_found && n < 1000; ++n)
        candidate = file.parent_path() / (stem + "-" + std::to_string(n) + ".json");
    return candidate;
}

} // namespace

std::optional<nlohmann::json> parseJsonBounded(std::string_view bytes, std::string& why, std::size_t maxBytes)
{
    // Both limits are checked before parsing, so no tree is built for oversized or too deeply
    // nested text. The shift turns bytes into whole MB: 8388608 gives 8.
    if (bytes.size() > maxBytes) {
        why = "is larger than " + std::to_string(maxBytes >> 20) + " MB";
        return std::nullopt;
    }
    if (nestingDepth(bytes, kMaxJsonDepth) > kMaxJsonDepth) {
        why = "is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        why = "could not be decoded";
        return std::nullopt;
    }
}

std::optional<nlohmann::json> readJson(const fs::path& path, Log& log, std::string_view module)
{
    // A file that exists but cannot be read ends here too, without a line, just like a missing
    // one.
    const auto bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    std::string why;
    auto value = parseJsonBounded(*bytes, why, kMaxContentFileBytes);
    if (!value)
        log.error(std::string(module) + ": Could not decode " + path.string() + ": it " + why);
    return value;
}

std::optional<nlohmann::json> readPlayerTable(const fs::path& path, std::int64_t moment, Log& log,
                                              std::string_view module)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // status() follows links and symlink_status() does not. A dangling link is not_found only to
    // the first, so it is not treated as missing but goes on to be moved aside below.
    if (status.type() == fs::file_type::not_found && fs::symlink_status(path, error).type() == fs::file_type::not_found)
        return std::nullopt;
    if (status.type() != fs::file_type::regular) {
        keepAside(path, "is not a file", moment, log, module);
        return std::nullopt;
    }
    const auto bytes = readFile(path);
    if (!bytes) {
        keepAside(path, "could not be read", moment, log, module);
        return std::nullopt;
    }
    std::string why;
    auto value = parseJsonBounded(*bytes, why);
    // Text such as [] or 5 parses well but is no table. Resetting the value sends it down the same
    // path as a parse failure.
    if (value && !value->is_object()) {
        why = "holds no table";
        value.reset();
    }
    if (!value)
        keepAside(path, why, moment, log, module);
    return value;
}

bool keepAside(const fs::path& path, std::string_view why, std::int64_t moment, Log& log, std::string_view module)
{
    const fs::path kept = corruptName(path, moment);
    std::error_code error;
    // The new name is in the same folder, so this stays a plain rename, and it moves a folder or
    // the link itself just as well.
    fs::rename(path, kept, error);
    const std::string head = std::string(module) + ": " + path.filename().string() + " " + std::string(why);
    if (error) {
        log.error(head + " and could not be kept as " + kept.filename().string() + " (" + error.message() +
                  "); going on without it.");
        return false;
    }
    log.error(head + "; kept it as " + kept.filename().string() + " and going on without it.");
    return true;
}

bool writeFileAtomic(const fs::path& path, std::string_view bytes, Log& log, std::string_view module)
{
    // The same bytes again (a second save for one event, nothing changed): what is there was made durable
    // by the write that put it there, so this one costs no flushes.
    if (std::error_code error; fs::is_regular_file(path, error) && fs::file_size(path, error) == bytes.size() && !error)
        if (const auto current = readFile(path); current && *current == bytes)
            return true;
    // The temporary file sits beside the target because rename() cannot cross file systems.
    const fs::path temp = path.string() + ".tmp";
    // The error number comes in as an argument since close() and unlink() may change errno before
    // it is logged.
    auto fail = [&](const std::string& what, int error) {
        log.error(std::string(module) + ": Could not " + what + " " + temp.string() + ": " + describe(error) + "; " +
                  path.filename().string() + " is unchanged");
        ::unlink(temp.c_str());
        return false;
    };
    // O_TRUNC empties a leftover from an interrupted write, and O_CLOEXEC keeps the descriptor out
    // of programs the game starts.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail("create", errno);
    std::size_t written = 0;
    // write() may take less than it was offered: if 4096 of 10000 bytes go out, the next call
    // starts at 4096 with 5904 left. A result of 0 sets no errno, so EIO stands in.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            return fail("write", error);
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the real name pointing at
    // an empty or partial file.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("flush", error);
    }
    if (::close(fd) != 0)
        return fail("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("rename", errno);
    // The rename itself lasts only once the folder is on disk too.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // A folder that cannot be opened or flushed does not change the result, as the new content
    // already stands under its name.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool writeJsonAtomic(const fs::path& path, const nlohmann::json& value, Log& log, std::string_view module, int indent)
{
    std::string text;
    try {
        // The replace handler puts U+FFFD in place of invalid UTF-8 instead of throwing. The text
        // is complete before the file is touched, so an encoding failure leaves the old one alone.
        text = value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception& e) {
        log.error(std::string(module) + ": Could not encode " + path.string() + ": " + e.what());
        return false;
    }
    return writeFileAtomic(path, text, log, module);
}

} // namespace engine::platform
