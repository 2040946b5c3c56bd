/*
 * Assembles the story command table from its groups and looks commands up in it by name, so one
 * command can run another without knowing which group supplies it.
 */
#include "story/commands/commandList.hpp"

#include "story/story.hpp"
#include "story/text.hpp"

namespace story {

void runCommand(TextObject& text, std::string_view name, std::optional<std::string> argument)
{
    const auto& list = storyModule(text.game()).commandList;
    if (auto it = list.find(name); it != list.end())
        it->second(text, argument);
}

CommandList makeCommandList()
{
    CommandList list;
    addTypingCommands(list);
    addPresentationCommands(list);
    addFlowCommands(list);
    addChoiceCommands(list);
    addEffectCommands(list);
    addFadeCommands(list);
    addSpecialFXCommands(list);
    addShopCommands(list);
    return list;
}

} // namespace story
