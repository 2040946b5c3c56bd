/*
 * Turns text options into rendered surfaces. render() asks face() for an open font, and face()
 * tries the requested name, then the default name, then the first font file in the folder. Name
 * lookups, opened faces and that last fallback are cached together with their failures, so a name
 * that cannot be found is searched for and logged once until it is registered again.
 */
#include "engine/display/fonts.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>
#include <vector>

#include "engine/display/text.hpp"
#include "engine/log.hpp"

namespace engine {

namespace {

// "Quicksand Bold", "Quicksand-Bold.ttf" and "quicksandbold.otf" all become "quicksandbold".
std::string normalised(std::string_view name)
{
    std::string out;
    // The casts to unsigned char matter: the character functions are undefined for negative
    // values, which bytes of UTF-8 names can be.
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int alignOf(Align align)
{
    switch (align) {
    case Align::center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case Align::right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_LEFT;
    }
}

} // namespace

void detail::TtfFontDeleter::operator()(TTF_Font* font) const
{
    TTF_CloseFont(font);
}

Fonts::Fonts(Log& log, std::filesystem::path resourceDir) : m_log(log), m_resourceDir(std::move(resourceDir))
{
    if (TTF_Init() != 0)
        m_log.error(std::string("ENGINE: Could not start the font library: ") + TTF_GetError());
}

Fonts::~Fonts()
{
    // The deleter calls into the library, so every face has to close before TTF_Quit.
    m_faces.clear(); // before the library goes
    TTF_Quit();
}

void Fonts::registerFont(const std::string& name, const std::filesystem::path& file)
{
    m_registered[name] = file.is_absolute() ? file : m_resourceDir / file;
    // Drops an earlier answer for this name, even "missing", so that the next lookup finds the new
    // file.
    m_resolved.erase(name);
}

std::filesystem::path Fonts::resolve(const std::string& name)
{
    if (const auto it = m_resolved.find(name); it != m_resolved.end())
        return it->second;
    std::filesystem::path found;
    if (const auto it = m_registered.find(name); it != m_registered.end()) {
        found = it->second;
    } else {
        const std::string wanted = normalised(name);
        // With an error code, a folder that cannot be opened gives an empty loop instead of an
        // exception.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_resourceDir / "fonts", ec)) {
            const auto ext = entry.path().extension().string();
            if ((ext == ".ttf" || ext == ".otf" || ext == ".TTF" || ext == ".OTF") &&
                normalised(entry.path().stem().string()) == wanted) {
                found = entry.path();
                break;
            }
        }
    }
    if (found.empty())
        m_log.error("ENGINE: Font \"" + name + "\" not found; using the default font.");
    // An empty path is stored too, which keeps the message above from repeating for each text.
    m_resolved[name] = found;
    return found;
}

std::filesystem::path Fonts::anyFont()
{
    if (!m_anyFont) {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_resourceDir / "fonts", ec)) {
            const auto ext = entry.path().extension().string();
            if (ext == ".ttf" || ext == ".otf" || ext == ".TTF" || ext == ".OTF")
                found.push_back(entry.path());
        }
        // Directory order is unspecified; sorting makes the choice the same on every run.
        std::sort(found.begin(), found.end());
        m_anyFont = found.empty() ? std::filesystem::path{} : found.front();
    }
    return *m_anyFont;
}

TTF_Font* Fonts::face(const std::string& name, int pixelSize)
{
    std::filesystem::path file = name.empty() ? std::filesystem::path{} : resolve(name);
    // When the default is the name that just failed, a second lookup could only fail again.
    if (file.empty() && !m_defaultName.empty() && m_defaultName != name)
        file = resolve(m_defaultName);
    if (file.empty())
        file = anyFont();
    if (file.empty())
        return nullptr;
    const auto key = std::make_pair(file.string(), pixelSize);
    if (const auto it = m_faces.find(key); it != m_faces.end())
        return it->second.get();
    FontPtr face{TTF_OpenFont(file.c_str(), pixelSize)};
    if (!face)
        m_log.error("ENGINE: Could not open the font \"" + file.string() + "\": " + TTF_GetError());
    // A failed open is kept as null and not tried again. The map owns the face, so callers must
    // not close the pointer they get.
    return (m_faces[key] = std::move(face)).get();
}

SurfacePtr Fonts::render(const TextOptions& options, float density)
{
    if (options.text.empty())
        return nullptr;
    // A size of 16 at density 1.5 opens the face at 24 pixels; tiny sizes are held at 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(options.fontSize * density)));
    TTF_Font* f = face(options.font, pixelSize);
    if (!f)
        return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr raw;
    const bool multiLine = options.width > 0 || options.text.find('\n') != std::string::npos;
    if (multiLine) {
        // The alignment stays set on the shared face, so it is set before each wrapped render.
        TTF_SetFontWrappedAlign(f, alignOf(options.align));
        // A width of 0 gets here when the text has a line break; the library then breaks only at
        // those.
        const auto wrap = static_cast<Uint32>(std::max(0L, std::lround(options.width * density)));
        raw.reset(TTF_RenderUTF8_Blended_Wrapped(f, options.text.c_str(), white, wrap));
    } else {
        raw.reset(TTF_RenderUTF8_Blended(f, options.text.c_str(), white));
    }
    if (!raw)
        return nullptr;
    return SurfacePtr{SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
}

std::pair<float, float> Fonts::measure(const TextOptions& options)
{
    // Measuring renders the whole text: a surface 90 pixels wide at density 1.5 is 60 units. A
    // width or height given in the options wins over the measured one.
    const SurfacePtr s = render(options, m_density);
    const float w = s ? s->w / m_density : 0, h = s ? s->h / m_density : 0;
    return {options.width > 0 ? options.width : w, options.height > 0 ? options.height : h};
}

} // namespace engine
