#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/display/shapes.hpp"
#include "intro/phone.hpp"

namespace intro {

// The phone the story sends the player back to in season 3, changed: January 4, 2020, a bar that runs
// backwards, glitched pictures and a hunt. Four letters, A, P and E behind the messages, the music and the
// Rozazidir log and X on the signal icon, hide behind invisible tap targets; each found flashes the static
// in a crew colour, and the fourth drops the player into s3e9 at scene 2. There is no midnight here.
class TwistedPhone : public Phone
{
  public:
    explicit TwistedPhone(core::Game& game) : Phone(game, "phoneos2") {}

    // Records a found letter ('a', 'p', 'e' or 'x'), or with none just redraws the progress: writes the save
    // on every call, shows "[n/4] AP__" in the status bar, jitters the signal icon while only X is missing,
    // and ends the hunt once all four are found.
    void apex(std::optional<char> letter = std::nullopt);

    void rozazidir() override;
    void rozazidir2() override {}
    void titles() override {}
    void notify(bool) override {}

  protected:
    std::string image(const std::string& baseName) const override;
    std::vector<std::string> conversations() const override { return {"lacie", "gamebot2", "apex"}; }
    void readConversation(std::size_t index) override;
    std::string clockFace() const override { return "images/phone-os/clock_2.png"; }
    bool alarmLine() const override { return false; }
    std::vector<std::string> songs() const override { return {"stress", "scaryspace", "otherside"}; }
    std::string statusDate() const override;
    std::string statusTime() const override;
    BootBar bootBar() const override { return {.ms = 1000, .easing = engine::Easing::inCubic, .backwards = true}; }
    double ambienceFade() const override { return 1200; }
    void booted() override;
    std::string flowerWallpaper() const override { return "images/phone-os2/flower_wallpaper.jpg"; }
    InboxLayout inbox() const override { return {.rowStep = 60, .rowShift = -1, .bodyOffset = 1, .thirdRowNudge = 0}; }
    void messagesShown(AppScreen& app, const std::vector<std::shared_ptr<engine::Image>>& bodies) override;
    void musicShown(AppScreen& app, const std::vector<engine::Point>& rows) override;

  private:
    std::shared_ptr<engine::Rect> target(engine::Group& parent, char letter, float x, float y);
    void startJitter();
    void endHunt();

    std::weak_ptr<engine::Rect> m_targetA; // shown with the first conversation only
    bool m_jittering = false;
    bool m_ending = false;
};

// The progress text of the hunt: "[2/4] A_E_" (letters in the order A, P, E, X); empty when none is found.
std::string huntProgress(const nlohmann::json& phone);

// The console's `intro` "twisted".
std::shared_ptr<Intro> twisted(core::Game& game);

} // namespace intro
