/*
 * Hands each line unchanged to the sink if one is set, else prints and flushes it; only errors
 * raise the count.
 */
#include "engine/log.hpp"

#include <cstdio>

namespace engine {

void Log::error(std::string_view line)
{
    ++m_errors;
    write(line);
}

void Log::info(std::string_view line)
{
    write(line);
}

void Log::write(std::string_view line)
{
    if (m_sink) {
        m_sink(line);
        return;
    }
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

} // namespace engine
