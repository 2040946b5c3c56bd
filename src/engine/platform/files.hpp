#pragma once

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
class Files {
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
/// The resource directory: override when not empty, else "resources" beside the executable.
std::filesystem::path resourceDirectory(const std::string& override);

/// The names in a folder, sorted (files and folders); empty when it cannot be read.
std::vector<std::string> listFolder(const std::filesystem::path& folder);

/// The whole file as bytes; nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);
/// Parses a JSON file. A missing file gives nothing without a line; a malformed one gives nothing and a
/// "<module>: ..." line naming the file and the parse error.
std::optional<nlohmann::json> readJson(const std::filesystem::path& path, Log& log, std::string_view module = "FILES");
/// Writes atomically: name.tmp, flush, fsync, rename over name (and fsync of the folder), so a crash leaves
/// either the old file or the new one, never a partial one. False and a line on failure; the old file stays.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, Log& log,
                     std::string_view module = "FILES");
bool writeJsonAtomic(const std::filesystem::path& path, const nlohmann::json& value, Log& log,
                     std::string_view module = "FILES", int indent = -1);

} // namespace engine::platform
