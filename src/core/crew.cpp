/*
 * Finds crew members by a linear search of the constant table kCrew, returning pointers into it
 * that stay valid for the whole run.
 */
#include "core/crew.hpp"

namespace core {

const CrewMember* crewMember(std::string_view keyOrDecision)
{
    for (const CrewMember& crew : kCrew)
        if (crew.key == keyOrDecision || crew.decision == keyOrDecision)
            return &crew;
    return nullptr;
}

const CrewMember* crewByKey(std::string_view key)
{
    for (const CrewMember& crew : kCrew)
        if (crew.key == key)
            return &crew;
    return nullptr;
}

} // namespace core
