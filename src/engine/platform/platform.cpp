// Desktop platform services over SDL, and the headless twin's one non-trivial check.
//  [x] web addresses: SDL_OpenURL, only http, https and mailto
//  [x] vibration: a short rumble on the first haptic device, when there is one
//  [x] keep awake: SDL_DisableScreenSaver / SDL_EnableScreenSaver
//  [x] system info: SDL_GetPlatform and the kernel release; store target "apple"
#include "engine/platform/platform.hpp"

#include <SDL.h>
#include <sys/utsname.h>

#include "engine/log.hpp"

namespace engine::platform {

bool isOpenableUrl(const std::string& url)
{
    const bool scheme = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
    if (!scheme)
        return false;
    for (const unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool HeadlessPlatform::openUrl(const std::string& url)
{
    if (!isOpenableUrl(url))
        return false;
    openedUrls.push_back(url);
    return true;
}

namespace {

class DesktopPlatform final : public Platform
{
  public:
    explicit DesktopPlatform(Log& log) : m_log(log) {}
    ~DesktopPlatform() override
    {
        if (m_haptic)
            SDL_HapticClose(m_haptic);
        if (m_hapticReady)
            SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }

    bool openUrl(const std::string& url) override
    {
        if (!isOpenableUrl(url)) {
            m_log.error("PLATFORM: Refused to open \"" + url + "\": not a web address");
            return false;
        }
        if (SDL_OpenURL(url.c_str()) != 0) {
            m_log.error("PLATFORM: Could not open " + url + ": " + SDL_GetError());
            return false;
        }
        return true;
    }

    void vibrate() override
    {
        if (!m_hapticTried) {
            m_hapticTried = true;
            m_hapticReady = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
            if (m_hapticReady && SDL_NumHaptics() > 0) {
                m_haptic = SDL_HapticOpen(0);
                if (m_haptic && SDL_HapticRumbleInit(m_haptic) != 0) {
                    SDL_HapticClose(m_haptic);
                    m_haptic = nullptr;
                }
            }
        }
        if (m_haptic)
            SDL_HapticRumblePlay(m_haptic, 0.75f, 400);
    }

    void setKeepAwake(bool on) override
    {
        m_keepAwake = on;
        if (on)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    bool keepAwake() const override { return m_keepAwake; }

    SystemInfo systemInfo() const override
    {
        SystemInfo info;
        info.platformName = SDL_GetPlatform();
        if (info.platformName == "iOS")
            info.platformName = "iPhone OS"; // the name the game knows it by
        utsname name{};
        info.platformVersion = uname(&name) == 0 ? name.release : "";
        info.targetStore = info.platformName == "Android" ? "google" : "apple";
        return info;
    }

  private:
    Log& m_log;
    SDL_Haptic* m_haptic = nullptr;
    bool m_hapticTried = false;
    bool m_hapticReady = false;
    bool m_keepAwake = false;
};

} // namespace

std::unique_ptr<Platform> makeDesktopPlatform(Log& log)
{
    return std::make_unique<DesktopPlatform>(log);
}

} // namespace engine::platform
