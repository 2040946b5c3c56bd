#pragma once

#include <memory>
#include <string>

#include "intro/intro.hpp"

namespace intro {

// Seasons 2 and 3 open without a phone: the title cards of the first season with the season's own card,
// then the season's first scene. By the time they run the shop has already moved the save to that episode
// and written it, so a player who quits during the cards loses nothing.
class SeasonCards : public Intro
{
  public:
    using Intro::Intro;
};

// The console's `intro` "season2" and "season3": all sound stops and card 1 starts at once.
std::shared_ptr<Intro> season2(core::Game& game);
std::shared_ptr<Intro> season3(core::Game& game);

} // namespace intro
