#pragma once

#include <concepts>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {

/// What a Registry can hold: Timer, Transition and audio::Playback are such handles.
template <class H>
concept Cancellable = requires(H h, const H c)
{
    h.cancel();
    h.pause();
    h.resume();
    {
        c.isPaused()
        } -> std::convertible_to<bool>;
    {
        c.isActive()
        } -> std::convertible_to<bool>;
};

/// A screen's name-keyed timers, transitions or sounds (its `timers`, `transitions`, `sounds`).
/// Adding under a name already taken replaces the entry without stopping the older one, as the console's
/// static does; cancelAll() stops and forgets everything, which is most of a screen's clear().
template <Cancellable Handle> class Registry
{
  public:
    /// Keeps handle under name and returns it.
    Handle add(const std::string& name, Handle handle)
    {
        if (++m_addsSincePrune >= kPruneEvery)
            prune();
        m_entries[name] = handle;
        return handle;
    }
    /// Keeps handle under a fresh name of its own ("#1", "#2" ...) and returns it.
    Handle add(Handle handle) { return add("#" + std::to_string(++m_unnamed), std::move(handle)); }

    /// The handle under name, or an empty one.
    Handle get(const std::string& name) const
    {
        auto it = m_entries.find(name);
        return it == m_entries.end() ? Handle{} : it->second;
    }
    /// True when name holds a handle that has not ended.
    bool isActive(const std::string& name) const
    {
        auto it = m_entries.find(name);
        return it != m_entries.end() && it->second.isActive();
    }
    bool contains(const std::string& name) const { return m_entries.contains(name); }

    /// Cancels the handle under name and forgets it.
    void cancel(const std::string& name)
    {
        auto it = m_entries.find(name);
        if (it == m_entries.end())
            return;
        Handle handle = it->second;
        m_entries.erase(it); // first: its cancel callback may add under the same name again
        handle.cancel();
    }
    /// Forgets the handle under name; it goes on running.
    void forget(const std::string& name) { m_entries.erase(name); }
    void pause(const std::string& name)
    {
        if (auto it = m_entries.find(name); it != m_entries.end())
            it->second.pause();
    }
    void resume(const std::string& name)
    {
        if (auto it = m_entries.find(name); it != m_entries.end())
            it->second.resume();
    }

    /// Cancels and forgets everything held (the callbacks of what was cancelled may add new entries;
    /// those are cancelled too).
    void cancelAll()
    {
        for (int pass = 0; pass < 8 && !m_entries.empty(); ++pass) {
            auto entries = std::move(m_entries);
            m_entries.clear();
            for (auto& [name, handle] : entries)
                handle.cancel();
        }
    }
    /// cancelAll() under the name the game uses for sounds.
    void disposeAll() { cancelAll(); }

    /// Pauses every running handle and returns those it paused, so exactly they can be resumed later
    /// (what a screen's suspend() hands to the in-game menu).
    std::vector<Handle> pauseAll()
    {
        std::vector<Handle> paused;
        for (auto& [name, handle] : m_entries)
            if (handle.isActive() && !handle.isPaused()) {
                handle.pause();
                paused.push_back(handle);
            }
        return paused;
    }
    /// Resumes every paused handle held.
    void resumeAll()
    {
        for (auto& [name, handle] : m_entries)
            if (handle.isPaused())
                handle.resume();
    }

    /// Entries held, ended ones included until they are pruned.
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    /// Drops entries whose handles have ended (done now and then by add()).
    void prune()
    {
        std::erase_if(m_entries, [](const auto& entry) { return !entry.second.isActive(); });
        m_addsSincePrune = 0;
    }

    template <class F> void forEach(F&& f) const
    {
        for (const auto& [name, handle] : m_entries)
            f(name, handle);
    }

  private:
    static constexpr int kPruneEvery = 64;
    std::map<std::string, Handle> m_entries;
    int m_unnamed = 0;
    int m_addsSincePrune = 0;
};

/// Resumes what a pauseAll() returned.
template <Cancellable Handle> void resumeAll(std::vector<Handle>& paused)
{
    for (auto& handle : paused)
        handle.resume();
    paused.clear();
}

} // namespace engine
