#pragma once

#include "Channels.h"
#include "CommandLineRequest.h"
#include "Locations.h"
#include "ProgramStarter.h"
#include "Simulators.h"
#include "WindowActivation.h"

#include <functional>
#include <string>

namespace halcyra {

// What became of a request a second copy tried to finish without a window of its own.
enum class WindowlessOutcome {
    Done,                // carried out: the copy ends
    NeedsPopup,          // a picture must be shown
    SimulatorNotRunning, // the request is in the channels, but no simulator window took it
};

struct WindowlessDeps {
    Channels& channels;
    WindowActivator& activator;
    ProgramStarter& starter;
    std::string programFilesDir;
    // Asks for a started practice test's window style once its window shows.
    std::function<void(ProcessId, WindowStyle)> styleWhenShown;
};

// A second copy's request: its command line classified against the copy's folders.
Request requestOf(const std::string& commandLine, const Locations& locations);

// The part of a second copy's work that needs no window: the running course brought to the front,
// a practice test started, an exercise written into its channel and its simulator's window
// activated. Running it twice for one request writes the same bytes and activates the same window.
WindowlessOutcome carryOutWithoutWindow(const Request& request, WindowlessDeps& deps);

// The simulator that takes an exercise request.
Simulator simulatorFor(RequestKind kind);

} // namespace halcyra
