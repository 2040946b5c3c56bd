#pragma once

#include <cassert>
#include <string_view>

#include "engine/log.hpp"

namespace engine {

/// A programmer error: a caller broke a rule its declaration states. Debug builds stop at the assert
/// after printing the line; release builds print the line (module in capitals) and the caller goes on
/// with the fallback its declaration names. Returns `condition`: `if (!expects(ok, log, "...")) return;`.
inline bool expects(bool condition, Log& log, std::string_view line)
{
    if (condition)
        return true;
    log.error(line);
    assert(!"programmer error (the line above)");
    return false;
}

/// The same where no log is at hand (a display object on its own): the assert, then the fallback.
inline bool expects(bool condition)
{
    assert(condition && "programmer error");
    return condition;
}

} // namespace engine
