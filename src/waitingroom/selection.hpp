#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"

namespace waitingroom {

class Arcade;
class Minigame;

// The television's selection screen: the DidarudEvivaz logo over its dark copy (the bright one bobs), the
// slogan and three 100 x 100 previews that start their games when tapped. Positions relative to the
// television's centre.
struct SelectScreen : engine::Group
{
    std::shared_ptr<engine::Rect> selectBG;
    std::shared_ptr<engine::Image> xqSlogan, xqLogoDark, xqLogoBright;
    std::shared_ptr<engine::Container> xqZizizOzod, xqZerUdav, xqRuzevuDuze;
    std::shared_ptr<engine::Sprite> xqZizizOzodShip, ycPot, ycVeg, ycFlames;
    std::shared_ptr<engine::Image> ycPotFront, rdPaddle, rdBall;
    int wiggle = -100; // the logo's counter, from -100 to 100 and back
    int wiggleStep = 2;
};

// The games the previews start, by module name (games.cpp, the one list of them); a game not built yet has
// no constructor and its preview starts nothing.
using GameConstructor = std::function<std::shared_ptr<Arcade>(Minigame& host)>;
GameConstructor gameConstructor(const std::string& module);

// The six-digit codes of the pad, in the order they are tested.
std::vector<std::string> secretCodes();

} // namespace waitingroom
