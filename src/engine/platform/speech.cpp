// Self-voicing through speech-dispatcher. Checklist:
//  [x] spd-say started without a shell, the text one argument after "--"
//  [x] a new line cancels the one being spoken
//  [x] off by default; silent without spd-say
#include "engine/platform/speech.hpp"

#include <algorithm>

#include "engine/platform/desktopSchedule.hpp"

namespace engine::platform {

Speech::Speech(std::unique_ptr<CommandRunner> runner) : m_runner(std::move(runner)) {}

Speech::~Speech()
{
    stop();
}

void Speech::setEnabled(bool on)
{
    if (!on)
        stop();
    m_enabled = on;
}

void Speech::speak(std::string_view text)
{
    if (!m_enabled || !m_runner)
        return;
    const std::string words = displayableText(text);
    if (std::all_of(words.begin(), words.end(), [](char c) { return c == ' '; }))
        return;
    stop();
    m_runner->run({"spd-say", "--application-name", "Vantorel", "--", words});
    m_speaking = true;
}

void Speech::stop()
{
    if (!m_runner || !m_speaking)
        return;
    m_runner->interrupt(); // a line still waiting to start is dropped
    m_runner->run({"spd-say", "--cancel"});
    m_speaking = false;
}

void Speech::update()
{
    if (m_runner)
        m_runner->poll();
}

std::unique_ptr<CommandRunner> makeSpeechRunner(Log& log)
{
    return findProgram("spd-say") ? makeProcessRunner(log) : nullptr;
}

} // namespace engine::platform
