#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/display/geometry.hpp"
#include "engine/display/texture.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;
struct TextOptions;

namespace detail {
struct TtfFontDeleter
{
    void operator()(TTF_Font* font) const;
};
} // namespace detail
using FontPtr = std::unique_ptr<TTF_Font, detail::TtfFontDeleter>;

/// The TrueType fonts by name. A name is looked up among the registered ones, then as a file under
/// fonts/ in the resource directory ("Quicksand Bold" -> fonts/Quicksand Bold.ttf, QuicksandBold.ttf,
/// Quicksand-Bold.ttf, .otf likewise). Open faces are kept per (file, pixel size).
class Fonts
{
  public:
    Fonts(Log& log, std::filesystem::path resourceDir);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    /// Names a font file (absolute, or relative to the resource directory).
    void registerFont(const std::string& name, const std::filesystem::path& file);
    /// The font used when a text names none, or names one that cannot be found. Without one, the first
    /// font file under fonts/ (by name) serves, so that texts and alerts never go blank.
    void setDefaultFont(const std::string& name) { m_defaultName = name; }

    /// Pixels per content unit that texts are rendered at; the display sets it from its scale.
    void setDensity(float density) { m_density = density; }
    float density() const { return m_density; }

    /// The face for a name at a pixel size, or null (one message per name that cannot be found).
    TTF_Font* face(const std::string& name, int pixelSize);
    /// Renders white text with alpha into a new ARGB surface; null for an empty string or no font.
    SurfacePtr render(const TextOptions& options, float density);
    /// The text's box in content units at the current density.
    std::pair<float, float> measure(const TextOptions& options);

  private:
    std::filesystem::path resolve(const std::string& name);
    std::filesystem::path anyFont();

    Log& m_log;
    std::filesystem::path m_resourceDir;
    std::map<std::string, std::filesystem::path> m_registered;
    std::map<std::string, std::filesystem::path> m_resolved; ///< empty path = known missing
    std::map<std::pair<std::string, int>, FontPtr> m_faces;  ///< null = could not be opened
    std::string m_defaultName;
    std::optional<std::filesystem::path> m_anyFont; ///< looked for once
    float m_density = 1;
};

} // namespace engine
