#pragma once

#include <cstdint>
#include <string>

namespace halcyra {

// The companion simulators: the title their window is found by, their program, the watchdog's
// tick limit and the message when the window never shows.
enum class Simulator { Voxhall, Ampliscope, Ladderon };

struct SimulatorInfo {
    const char* title;
    std::string program;
    int tickLimit;
    const char* giveUpMessage;
    bool positionedMessage; // the PLC simulator's message is a placed question box
};

SimulatorInfo simulatorInfo(Simulator s, const std::string& programFilesDir);

// One watchdog tick: the count goes up; past the limit the launch is given up before any look for
// the window; otherwise the window is looked for.
enum class WatchdogStep { LookForWindow, GiveUp };
WatchdogStep watchdogTick(std::int16_t& watchTicks, int tickLimit);

} // namespace halcyra
