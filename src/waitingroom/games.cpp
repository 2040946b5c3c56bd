// The one list of the waiting room's games: a new game adds its line here and its preview to the
// selection screen; the host and its switch-off know the games only as Arcade.
#include "waitingroom/ruzevuDuze.hpp"
#include "waitingroom/selection.hpp"
#include "waitingroom/zerUdav.hpp"
#include "waitingroom/zizizOzod.hpp"

namespace waitingroom {

GameConstructor gameConstructor(const std::string& module)
{
    if (module == "zizizOzod")
        return newZizizOzod;
    if (module == "zerUdav")
        return zerUdav::newGame;
    if (module == "ruzevuDuze")
        return ruzevuDuze::newGame;
    return {};
}

} // namespace waitingroom
