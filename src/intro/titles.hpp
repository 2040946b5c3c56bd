#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Group;
}

namespace intro {

class Intro;

// The console's static of `ms` over the intro, then `then`, tinted with a constant colour ("" for white);
// unless keepAudio every channel stops first. Without a console (a bare test) only the wait, on the
// intro's timers.
void staticThen(Intro& host, int ms, bool keepAudio, bool collect, std::function<void()> then,
                const std::string& colorName = "");

// The title cards that close an intro: the makers' logo, the season card and the growing, wiping game
// logo, each after a second of static that keeps the sound, to the "titles" music. From their start the
// game logo shows at 13 s and the last static (which stops the sound) begins at 19 s; `done` runs when it
// ends. Timers and tweens go into the host's registries; the cards are drawn into `layer` (content
// coordinates). Without a console the statics are skipped and the cards follow at the same moments.
void playTitleCards(Intro& host, engine::Group& layer, const std::string& seasonCard, std::function<void()> done);

} // namespace intro
