#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace story {

class TextObject;

/// A story command: it acts on the text object that runs it (and through it on its screen), with the one
/// argument written after its name, or none. May clear, advance or destroy the text object.
using CommandFunction = std::function<void(TextObject& text, const std::optional<std::string>& argument)>;

/// `commandList`: command name → command. A speaker tag is run as `character` with "key variant".
using CommandList = std::map<std::string, CommandFunction, std::less<>>;

/// Runs the named command of the story module's table on a text object, as a line would; an unknown name
/// does nothing.
void runCommand(TextObject& text, std::string_view name, std::optional<std::string> argument = std::nullopt);

/// The whole table. Each group of commands lives in its own file and adds itself here.
CommandList makeCommandList();

/// `delay` and `voice`: the commands that set the typewriter's own speed and voice.
void addTypingCommands(CommandList& list);
/// Speakers, colour, portraits, pictures, `transform`, sounds, loops and music.
void addPresentationCommands(CommandList& list);
/// `wait`, `lock`, flags, fuel and hull, the crew's connections and the ends of scenes and seasons.
void addFlowCommands(CommandList& list);
/// `choice` and `selection`.
void addChoiceCommands(CommandList& list);
/// The backdrop, the ship, the shake, explosions, the overlays and the static.
void addEffectCommands(CommandList& list);
/// `fade` and `fade2`, the grey and white fades of the scene and the fire behind the white.
void addFadeCommands(CommandList& list);
/// `specialFX`, the one-off effects of single episodes.
void addSpecialFXCommands(CommandList& list);
/// `shop`: Rez's choice, leaving his shop, the season skips and the merchandise page.
void addShopCommands(CommandList& list);

} // namespace story
