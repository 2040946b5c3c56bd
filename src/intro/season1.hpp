#pragma once

#include <memory>

#include "intro/phone.hpp"

namespace intro {

// The phone that opens a new game, at 11:59 PM on New Year's Eve 2019: after the third conversation and two
// more apps the clock strikes midnight, a banner calls the player into Rozazidir, two logs run line by line
// and the title cards lead into the first scene.
class Season1Phone : public Phone
{
  public:
    explicit Season1Phone(core::Game& game) : Phone(game, "phoneos") {}

    void rozazidir() override;
    void rozazidir2() override;
    void titles() override;
    void notify(bool force) override;

  private:
    void finalSequence(AppScreen& app);
    void slideBanner();
};

// The console's `intro` "season1": the phone, booting, at the root of the scene.
std::shared_ptr<Intro> season1(core::Game& game);

} // namespace intro
