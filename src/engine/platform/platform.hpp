#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Log;
}

namespace engine::platform {

/// What the game asks of the system about itself.
struct SystemInfo
{
    std::string platformName;    ///< "Linux", "Windows", "Mac OS X" on desktop ("Android", "iPhone OS" on phones)
    std::string platformVersion; ///< the system's release
    /// "apple" or "google": which game-service branch applies. Desktop says "apple": the local game
    /// service follows the iOS branch.
    std::string targetStore = "apple";
};

/// The device services besides files and notifications. Desktop: SDL; headless: records what was asked,
/// so a test can see that the store page was opened or the phone vibrated.
class Platform
{
  public:
    virtual ~Platform() = default;

    /// Opens a web address in the system's browser; false (and a "PLATFORM:" line) when it cannot.
    /// Only http:, https: and mailto: addresses are opened.
    virtual bool openUrl(const std::string& url) = 0;
    /// A short vibration where the device has haptics; nothing otherwise.
    virtual void vibrate() = 0;
    /// Keeps the screen from dimming and sleeping while on (the idle-timer switch).
    virtual void setKeepAwake(bool keepAwake) = 0;
    virtual bool keepAwake() const = 0;
    virtual SystemInfo systemInfo() const = 0;
};

/// SDL_OpenURL, SDL haptics, SDL_DisableScreenSaver. Needs SDL's video initialised for the screen saver.
std::unique_ptr<Platform> makeDesktopPlatform(Log& log);

/// Records every request; opens and vibrates nothing.
class HeadlessPlatform final : public Platform
{
  public:
    bool openUrl(const std::string& url) override;
    void vibrate() override { ++vibrations; }
    void setKeepAwake(bool on) override { m_keepAwake = on; }
    bool keepAwake() const override { return m_keepAwake; }
    SystemInfo systemInfo() const override { return info; }

    std::vector<std::string> openedUrls;
    int vibrations = 0;
    SystemInfo info{.platformName = "Headless", .platformVersion = "1", .targetStore = "apple"};

  private:
    bool m_keepAwake = false;
};

/// True for the addresses openUrl() will hand to the system (http, https, mailto; no spaces or controls).
bool isOpenableUrl(const std::string& url);

} // namespace engine::platform
