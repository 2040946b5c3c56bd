#include "engine/engine.hpp"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/audio/mixer.hpp"
#include "engine/input/gamepad.hpp"
#include "engine/physics/world.hpp"
#include "engine/platform/desktopSchedule.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/notifications.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/speech.hpp"

namespace engine {

namespace {

constexpr Millis kLongestFrame = 100;
/// A window dragged or resized by hand sends a stream of events; it is written once it has rested this long.
constexpr Millis kWindowRestMs = 500;

std::filesystem::path platformDocuments()
{
    std::filesystem::path dir;
    if (char* path = SDL_GetPrefPath("Vantorel", "Vantorel")) {
        dir = path;
        SDL_free(path);
    }
    return dir;
}

std::unique_ptr<WallClock> chooseWallClock(EngineConfig& config)
{
    if (config.wallClock)
        return std::move(config.wallClock);
    if (config.headless) {
        SystemWallClock system;
        return std::make_unique<FakeWallClock>(system.now());
    }
    return std::make_unique<SystemWallClock>();
}

} // namespace

Engine::Engine(EngineConfig config)
    : m_headless(config.headless), m_resourceDir(platform::resourceDirectory(config.resourceDir.string())),
      m_documentsDir(config.documentsDir.empty() ? platformDocuments() : config.documentsDir),
      m_wallClock(chooseWallClock(config)), m_fakeWallClock(dynamic_cast<FakeWallClock*>(m_wallClock.get())),
      m_random(config.seed)
{
#if defined(__GLIBC__)
    // Pictures are large buffers that come and go with the screens. glibc raises its mmap threshold each
    // time one is freed, so later ones land in the heap, where freed pages stay with the process; a fixed
    // threshold keeps every picture in its own mapping, handed back when it goes (about 9 MB less at peak).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::error_code ec;
    if (!m_documentsDir.empty()) {
        std::filesystem::create_directories(m_documentsDir, ec);
        // A file where the folder should be (a mistyped --documents): every save fails after this, so say why.
        if (ec || !std::filesystem::is_directory(m_documentsDir, ec))
            m_log.error("FILES: The documents directory " + m_documentsDir.string() +
                        " is not a folder and cannot be made one; nothing can be saved.");
    }
    m_sdlStarted = SDL_Init(m_headless ? 0 : SDL_INIT_EVENTS) == 0;
    // Gamepads are a windowed extra: a machine without the subsystem still plays with keys and mouse.
    if (!m_headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        m_log.info(std::string("INPUT: No gamepads: ") + SDL_GetError());
    m_timers = std::make_unique<Timers>(m_clock);
    m_transitions = std::make_unique<Transitions>(m_clock);
    m_files = std::make_unique<platform::Files>(m_documentsDir, m_resourceDir, m_log);
    const bool remember = config.rememberWindow && !m_headless && !m_documentsDir.empty();
    if (remember) {
        m_windowFile = m_documentsDir / "window.json";
        m_rememberedWindow = readWindowPlacement(m_windowFile, m_wallClock->now(), m_log);
    }
    m_video = std::make_unique<Video>(VideoConfig{.headless = m_headless,
                                                  .width = config.width,
                                                  .height = config.height,
                                                  .renderer = config.renderer,
                                                  .placement = m_rememberedWindow},
                                      m_log);
    m_headless = m_video->isHeadless(); // no window could be opened: carry on as headless
    if (m_headless)
        m_windowFile.clear();
    else
        m_video->setIcon(m_resourceDir / "images" / "icon.png");
    m_mixer = m_headless ? audio::makeSilentMixer(m_clock, m_log) : audio::makeSdlMixer(m_clock, m_log);
    m_physics = std::make_unique<physics::World>(m_log);
    if (m_headless)
        m_platform = std::make_unique<platform::HeadlessPlatform>();
    else
        m_platform = platform::makeDesktopPlatform(m_log);
    std::unique_ptr<platform::Notifier> notifier;
    if (m_headless)
        notifier = std::make_unique<platform::RecordingNotifier>();
    else
        notifier = platform::makeDesktopNotifier(m_log);
    m_notifications = std::make_unique<platform::Notifications>(m_documentsDir / "notifications.json", *m_wallClock,
                                                                m_log, std::move(notifier));
    // The desktop shows the wait's notifications when the game is closed, where it can and the clock is real.
    if (!m_headless && !m_fakeWallClock && !m_documentsDir.empty()) {
        std::string why;
        auto schedule = platform::makeDesktopSchedule(m_log, m_documentsDir, m_resourceDir, why);
        if (schedule)
            m_runningMark = std::make_unique<platform::RunningMark>(m_documentsDir);
        m_notifications->setDesktopSchedule(std::move(schedule), why);
    }
    m_speech = std::make_unique<platform::Speech>(m_headless ? nullptr : platform::makeSpeechRunner(m_log));
    m_display = std::make_unique<Display>(*m_video, m_log, m_resourceDir);
    m_input = std::make_unique<Input>(*m_display, m_clock);
    m_alerts = std::make_unique<Alerts>(*m_display, *m_input);
    m_alerts->setShownListener(
        [this](const std::string& title, const std::string& message, const std::vector<std::string>& buttons) {
            std::string words = title + ". " + message;
            for (const auto& button : buttons)
                words += " " + button;
            m_speech->speak(words);
        });
    m_focusRing = std::make_unique<FocusRing>(*m_display, *m_input, *m_alerts);
    m_input->setControlFallback([this](Control control, bool down) { return m_focusRing->control(control, down); });
    m_gamepads = std::make_unique<Gamepads>(*m_input, m_log);
    m_lastTicks = SDL_GetPerformanceCounter();
}

Engine::~Engine()
{
    // Callbacks may refer to anything; drop them before the services they use.
    m_frameListeners.clear();
    rememberWindow();
    m_timers->cancelAll();
    m_transitions->cancelAll();
    m_gamepads.reset();
    m_focusRing.reset();
    m_alerts.reset();
    m_input.reset();
    m_physics.reset();
    m_display.reset();
    m_mixer.reset();
    m_video.reset();
    if (m_sdlStarted)
        SDL_Quit();
}

int Engine::addEnterFrameListener(FrameListener listener, std::weak_ptr<const void> owner)
{
    // An empty weak_ptr and an expired one look alike; remember which was meant.
    const bool owned = !owner.expired();
    m_frameListeners.push_back({m_nextFrameListener, std::move(listener), std::move(owner), owned});
    return m_nextFrameListener++;
}

void Engine::removeEnterFrameListener(int id)
{
    for (auto& entry : m_frameListeners)
        if (entry.id == id)
            entry.listener = nullptr; // compacted after the round, so a listener may remove itself
}

void Engine::runEnterFrame(Millis frameTime)
{
    const std::size_t count = m_frameListeners.size(); // listeners added now start next frame
    for (std::size_t i = 0; i < count && i < m_frameListeners.size(); ++i) {
        auto& entry = m_frameListeners[i];
        if (entry.owned && entry.owner.expired())
            entry.listener = nullptr;
        if (!entry.listener)
            continue;
        auto listener = entry.listener; // the entry may move if the vector grows
        listener(frameTime);
    }
    std::erase_if(m_frameListeners, [](const FrameListenerEntry& e) { return !e.listener; });
}

Millis Engine::nextFrameLength()
{
    const std::uint64_t ticks = SDL_GetPerformanceCounter();
    const double elapsed = double(ticks - m_lastTicks) * 1000.0 / double(SDL_GetPerformanceFrequency());
    m_lastTicks = ticks;
    if (m_headless)
        return kFrameMs;
    return std::clamp(elapsed, 0.0, kLongestFrame);
}

void Engine::runFrame()
{
    runFrame(nextFrameLength());
}

void Engine::runFrame(Millis length)
{
    pollEvents();
    m_input->dispatchQueued();
    m_timers->advanceTo(m_clock.now() + length);
    m_transitions->update();
    m_physics->step(length); // contacts are delivered after the step, inside this call
    m_mixer->update();
    m_notifications->update();
    m_speech->update();
    if (m_windowMovedAt && m_clock.now() - *m_windowMovedAt >= kWindowRestMs)
        rememberWindow();
    const Millis now = m_clock.now();
    m_display->stage().advanceAnimations(length);
    runEnterFrame(now);
    m_focusRing->update();
    m_display->setTime(now);
    // A frame that changed nothing is not presented again.
    if ((!m_headless || m_headlessDrawing) && m_display->render())
        m_video->present();
    ++m_frames;
}

void Engine::advance(Millis ms)
{
    const Millis end = m_clock.now() + ms - 1e-6;
    while (m_clock.now() < end && !m_quit)
        runFrame();
}

int Engine::run(const RunOptions& options)
{
    auto shots = options.screenshots;
    std::stable_sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    std::size_t nextShot = 0;
    long frames = 0;
    int failures = 0;
    while (!m_quit) {
        const std::uint64_t start = SDL_GetPerformanceCounter();
        runFrame();
        ++frames;
        for (; nextShot < shots.size() && m_clock.now() >= shots[nextShot].at; ++nextShot)
            failures += screenshot(shots[nextShot].file) ? 0 : 1;
        if (options.frames && frames >= *options.frames)
            break;
        if (m_headless && !options.frames && options.stopAfterScreenshots && !shots.empty() && nextShot == shots.size())
            break;
        if (!m_headless) {
            const double spent =
                double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
            if (spent < kFrameMs)
                SDL_Delay(static_cast<Uint32>(kFrameMs - spent));
        }
    }
    return failures > 0 ? 1 : 0;
}

bool Engine::screenshot(const std::filesystem::path& file)
{
    m_display->setTime(m_clock.now());
    return m_display->saveFrame(file);
}

std::filesystem::path Engine::nextScreenshotPath() const
{
    std::error_code ec;
    const long moment = static_cast<long>(m_clock.now());
    for (int n = 0;; ++n) {
        std::string name = "screenshot-" + std::to_string(moment);
        if (n > 0) {
            name += '-';
            name += std::to_string(n);
        }
        name += ".png";
        const auto path = m_documentsDir / name;
        if (!std::filesystem::exists(path, ec))
            return path;
    }
}

void Engine::handleKey(int key, bool down, bool repeat)
{
    if (!down || repeat)
        return;
    if (key == SDLK_F11)
        m_video->toggleFullscreen();
    else if (key == SDLK_F12) {
        const auto path = nextScreenshotPath();
        if (screenshot(path))
            m_log.info("ENGINE: Screenshot saved as " + path.string());
    }
}

void Engine::rememberWindow()
{
    m_windowMovedAt.reset();
    if (m_windowFile.empty())
        return;
    const auto placement = m_video->placement();
    if (!placement || placement == m_rememberedWindow)
        return;
    if (writeWindowPlacement(m_windowFile, *placement, m_log))
        m_rememberedWindow = placement;
}

void Engine::windowResized()
{
    m_display->invalidate(); // the window's pixels may have gone with its old size
    if (!m_video->refreshSize())
        return;
    m_display->updateMetrics();
    if (m_resizeHandler)
        m_resizeHandler();
}

void Engine::keyEvent(const SDL_Event& event)
{
    const SDL_Keycode key = event.key.keysym.sym;
    const bool down = event.type == SDL_KEYDOWN;
    handleKey(key, down, event.key.repeat != 0);
    if (m_keyHandler && down && !event.key.repeat && m_keyHandler(key, (event.key.keysym.mod & KMOD_CTRL) != 0))
        return;
    // While an alert shows, 1-3 press its buttons and Esc its last one, through a touch as ever; the arrows
    // and Enter move the focus ring across its buttons and press the one in focus.
    if (m_alerts->isShown() && down && !event.key.repeat) {
        int button = 0;
        if (key >= SDLK_1 && key <= SDLK_3)
            button = key - SDLK_1 + 1;
        else if (key == SDLK_ESCAPE)
            button = static_cast<int>(m_alerts->buttons().size());
        if (button != 0) {
            if (auto centre = m_alerts->buttonCentre(button))
                m_input->injectTap(*centre);
            return;
        }
    }
    m_input->handleSdlEvent(event);
}

void Engine::padEvent(const SDL_Event& event)
{
    bool down = false;
    if (event.type == SDL_CONTROLLERBUTTONDOWN)
        m_focusRing->wake();
    switch (m_gamepads->handleSdlEvent(event, down)) {
    case Gamepads::Extra::menu: {
        // B and Start are Esc: the menu, the title's question, an alert's last button.
        SDL_Event key{};
        key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        key.key.keysym.sym = SDLK_ESCAPE;
        keyEvent(key);
        break;
    }
    case Gamepads::Extra::textArea:
        if (!m_alerts->isShown())
            m_input->pressKeyTarget(KeyTarget::textArea, down);
        break;
    case Gamepads::Extra::none:
        break;
    }
}

void Engine::pollEvents()
{
    if (m_headless)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                m_video->noteWindowMoved();
                m_windowMovedAt = m_clock.now();
            }
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                windowResized();
            else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                m_display->invalidate();
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                m_input->cancelAll();
                if (m_focusHandler)
                    m_focusHandler(false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && m_focusHandler)
                m_focusHandler(true);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            keyEvent(event);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            padEvent(event);
            break;
        default:
            m_input->handleSdlEvent(event);
            break;
        }
    }
}

} // namespace engine
