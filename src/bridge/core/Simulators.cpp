/*
 * Holds the fixed facts about each simulator and the tick count that limits the wait for its
 * window.
 */
#include "Simulators.h"

#include "PlatformNames.h"

namespace halcyra {

SimulatorInfo simulatorInfo(Simulator s, const std::string& programFilesDir) {
    switch (s) {
    case Simulator::Voxhall:
        return {"Voxhall -",
                pathIn(programFilesDir, {"Orvenco", "Voxhall", executableName("Voxhall")}), 40,
                "Could not find Voxhall. Please retry or run Setup on the USB.", false};
    case Simulator::Ampliscope:
        return {"Ampliscope",
                pathIn(programFilesDir, {"Orvenco", "Ampliscope", executableName("amplis")}), 40,
                "Could not find Ampliscope. Please retry or run Setup on the USB.", false};
    case Simulator::Ladderon:
        break;
    }
    return {"Ladderon",
            pathIn(programFilesDir, {"Orvenco", "Ladderon", executableName("Ladderon")}), 20,
            "Could not find Ladderon. Please retry or run Setup on the USB.", true};
}

// The caller owns the count and starts it afresh for each launch. From 0 with a limit of 20, ticks
// 1 to 20 look for the window and tick 21 gives up.
WatchdogStep watchdogTick(std::int16_t& watchTicks, int tickLimit) {
    // Stops at the maximum, as a wrap to a negative count would start the search again.
    if (watchTicks < INT16_MAX)
        ++watchTicks;
    return watchTicks > tickLimit ? WatchdogStep::GiveUp : WatchdogStep::LookForWindow;
}

} // namespace halcyra
