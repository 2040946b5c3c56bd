#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Log;
}

namespace engine::platform {

/// Where the game's files live: the documents directory (saves, settings, notifications; writable) and
/// the resource directory (content; read only). Paths given by the game are relative to one of them.
class Files
{
  public:
    Files(std::filesystem::path documents, std::filesystem::path resources, Log& log);

    const std::filesystem::path& documentsDir() const { return m_documents; }
    const std::filesystem::path& resourceDir() const { return m_resources; }

    /// The full path of a file in the documents or resource directory. Names that climb out of the
    /// directory ("../x", absolute paths) give an empty path and a "FILES:" line.
    std::filesystem::path documentPath(std::string_view name) const;
    std::filesystem::path resourcePath(std::string_view name) const;
    bool resourceExists(std::string_view name) const;

    /// The names of the entries of a resource folder, sorted; empty (no line) when it does not exist.
    std::vector<std::string> listResourceFolder(std::string_view folder) const;

    /// Deletes a file of the documents directory; false when there was none.
    bool removeDocument(std::string_view name) const;

  private:
    std::filesystem::path m_documents;
    std::filesystem::path m_resources;
    Log& m_log;
};

/// The documents directory: override when not empty (created when missing), else SDL_GetPrefPath.
std::filesystem::path documentsDirectory(const std::string& override, Log& log);
/// The resource directory: override when not empty, else the one of the running executable (resourcesBeside).
std::filesystem::path resourceDirectory(const std::string& override);
/// The resources of a game in that folder: resources/ beside it, or ../share/vantorel when it is installed.
std::filesystem::path resourcesBeside(const std::filesystem::path& executableDir);

/// The names in a folder, sorted (files and folders); empty when it cannot be read.
std::vector<std::string> listFolder(const std::filesystem::path& folder);

/// The whole file as bytes; nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

/// What the game itself writes stays far inside these; a file beyond them is damage (or hostile), and
/// taking it in would cost every later save (a 50 MB string rewritten each time) or the stack (writing a
/// value nested 100,000 deep recurses once per level).
inline constexpr std::size_t kMaxPlayerFileBytes = std::size_t{8} << 20;
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{64} << 20;
inline constexpr int kMaxJsonDepth = 64;

/// Parses JSON text of at most maxBytes and kMaxJsonDepth levels of nesting. Nothing, with why saying
/// what is wrong ("could not be decoded", "is nested deeper than 64 levels"), otherwise. Never throws.
std::optional<nlohmann::json> parseJsonBounded(std::string_view bytes, std::string& why,
                                               std::size_t maxBytes = kMaxPlayerFileBytes);

/// Parses a JSON file of the resources. A missing file gives nothing without a line; a malformed or
/// over-limit one gives nothing and a "<module>: ..." line naming the file and what is wrong.
std::optional<nlohmann::json> readJson(const std::filesystem::path& path, Log& log, std::string_view module = "FILES");

/// A player's file that must hold a table (the game service's, the notification schedule). Missing: nothing,
/// no line. Unreadable, not JSON, over the limits or not a table: it is moved aside (keepAside) with one
/// line, and nothing is returned, so the next write starts a fresh file without destroying the old one.
std::optional<nlohmann::json> readPlayerTable(const std::filesystem::path& path, std::int64_t moment, Log& log,
                                              std::string_view module);

/// Moves a damaged player's file (or a folder or link in its place) aside as NAME.corrupt-<moment>.json
/// (-2, -3 ... when taken) and prints one "<module>: NAME <why>; kept it as ..." line. False when the
/// move failed (the line says so).
bool keepAside(const std::filesystem::path& path, std::string_view why, std::int64_t moment, Log& log,
               std::string_view module);
/// Writes atomically: name.tmp, flush, fsync, rename over name (and fsync of the folder), so a crash leaves
/// either the old file or the new one, never a partial one. False and a line on failure; the old file stays.
/// Bytes equal to the file already there are not written again (it was made durable when it was written).
bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, Log& log,
                     std::string_view module = "FILES");
bool writeJsonAtomic(const std::filesystem::path& path, const nlohmann::json& value, Log& log,
                     std::string_view module = "FILES", int indent = -1);

} // namespace engine::platform
