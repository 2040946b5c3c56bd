#include "story/commands/commandList.hpp"

namespace story {

CommandList makeCommandList()
{
    CommandList list;
    addTypingCommands(list);
    addPresentationCommands(list);
    return list;
}

} // namespace story
