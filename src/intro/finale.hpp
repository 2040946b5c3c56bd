#pragma once

#include <memory>
#include <string>

#include "intro/phone.hpp"

namespace intro {

// The phone once more, after the last episode: January 14, 2020, the wind alone, five apps and no
// Rozazidir. The ship's last message carries an attachment; opening it rolls the final credits over the
// phone, and the game settles in the waiting room. Until then nothing marks the season finished, so a
// player who quits comes back here.
class FinalePhone : public Phone
{
  public:
    explicit FinalePhone(core::Game& game) : Phone(game, "phoneos3") {}

    // The attachment's action: the four-colour static, the final roll, and six seconds after the roll the
    // static into the waiting room. Runs once.
    void doAttachment();

    void rozazidir() override {}
    void rozazidir2() override {}
    void titles() override {}
    void notify(bool) override {}

  protected:
    std::vector<std::string> apps() const override { return {"settings", "messages", "photos", "clock", "music"}; }
    std::vector<std::string> conversations() const override { return {"ending", "mom", "gamebot"}; }
    std::string clockFace() const override { return image("clock_3"); }
    bool alarmLine() const override { return false; }
    std::string statusDate() const override { return "January 14, 2020"; }
    std::string statusTime() const override;
    BootBar bootBar() const override { return {.ms = 1400, .easing = engine::Easing::inQuad}; }
    bool padAmbience() const override { return false; }
    void messagesShown(AppScreen& app, const std::vector<std::shared_ptr<engine::Image>>& bodies) override;

  private:
    bool m_opened = false;
};

// The console's `intro` "finale".
std::shared_ptr<Intro> finale(core::Game& game);

} // namespace intro
