#pragma once

#include <vector>

#include "engine/platform/commandRunner.hpp"

namespace testsupport {

/// Records the commands a service would start into a list the test keeps (so they can be read after the
/// service has gone), instead of running them.
struct RecordingRunner final : engine::platform::CommandRunner
{
    explicit RecordingRunner(std::vector<engine::platform::Command>& list, int* interruptCount = nullptr)
        : out(list), interrupts(interruptCount)
    {
    }
    void run(engine::platform::Command command) override { out.push_back(std::move(command)); }
    void interrupt() override
    {
        if (interrupts)
            ++*interrupts;
    }
    std::vector<engine::platform::Command>& out;
    int* interrupts;
};

} // namespace testsupport
