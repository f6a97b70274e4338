/*
 * Does the work of a request that needs no window of the copy's own. Popup requests are handed
 * back untouched, while simulator requests are stored in the channels before a window is looked
 * for. When SimulatorNotRunning comes back, the channels therefore already hold the request, and
 * what remains is to get the simulator running.
 */
#include "WindowlessRequest.h"

namespace halcyra {

// The default also covers kinds without a simulator, which carryOutWithoutWindow never passes.
Simulator simulatorFor(RequestKind kind) {
    switch (kind) {
    case RequestKind::Voxhall:
        return Simulator::Voxhall;
    case RequestKind::Ampliscope:
        return Simulator::Ampliscope;
    default:
        return Simulator::Ladderon;
    }
}

Request requestOf(const std::string& commandLine, const Locations& locations) {
    return classifyCommandLine(commandLine, {locations.appDataDir, locations.programDir});
}

WindowlessOutcome carryOutWithoutWindow(const Request& request, WindowlessDeps& deps) {
    switch (request.kind) {
    case RequestKind::BringToFront:
        // The result is not looked at: the copy is done even if no such window was found.
        deps.activator.activateByTitle("Halcyra");
        return WindowlessOutcome::Done;
    case RequestKind::Popup:
        return WindowlessOutcome::NeedsPopup;
    case RequestKind::PracticeTest:
        // A name that would lead out of the program folder is refused like a missing program.
        if (!request.path.empty())
            if (auto process = deps.starter.start(request.path, {}, WindowStyle::NormalWithFocus);
                process && deps.styleWhenShown)
                deps.styleWhenShown(*process, WindowStyle::NormalWithFocus);
        return WindowlessOutcome::Done;
    case RequestKind::Voxhall:
    case RequestKind::Ampliscope:
        // An absent code leaves AmplisPrev as it was.
        deps.channels.putExerciseRequest(request.path, request.code);
        break;
    case RequestKind::Ladderon:
        deps.channels.putPlcRequest(request.path);
        break;
    }
    const SimulatorInfo info = simulatorInfo(simulatorFor(request.kind), deps.programFilesDir);
    // The title decides the outcome, so it must match what the activator searches for.
    return deps.activator.activateByTitle(info.title) ? WindowlessOutcome::Done
                                                      : WindowlessOutcome::SimulatorNotRunning;
}

} // namespace halcyra
