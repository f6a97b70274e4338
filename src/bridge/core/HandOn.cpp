/*
 * Carries out a classified request through the channels, the window activator and the program
 * starter. Simulator requests are written to their channel first and the simulator's window is
 * activated afterwards, so the data is waiting when the window comes up. The outcome tells the
 * caller whether a popup or a simulator launch is still left to do.
 */
#include "HandOn.h"

namespace halcyra {

// Kinds that are not for a simulator also give Ladderon; handOnAtOnce returns before asking for
// those.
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

HandOnOutcome handOnAtOnce(const Request& request, HandOnDeps& deps) {
    switch (request.kind) {
    case RequestKind::BringToFront:
        deps.activator.activateByTitle("Halcyra");
        return HandOnOutcome::Done;
    case RequestKind::Popup:
        return HandOnOutcome::NeedsPopup;
    case RequestKind::PracticeTest:
        // A name that would lead out of the program folder is refused like a missing program.
        if (!request.path.empty())
            if (auto process = deps.starter.start(request.path, {}, WindowStyle::NormalWithFocus);
                process && deps.styleWhenShown)
                deps.styleWhenShown(*process, WindowStyle::NormalWithFocus);
        // Done is also the answer when the name was refused or the start failed.
        return HandOnOutcome::Done;
    case RequestKind::Voxhall:
    case RequestKind::Ampliscope:
        deps.channels.putExerciseRequest(request.path, request.code);
        break;
    case RequestKind::Ladderon:
        deps.channels.putPlcRequest(request.path);
        break;
    }
    // Reached only by the three simulator kinds; the others have returned.
    const SimulatorInfo info = simulatorInfo(simulatorFor(request.kind), deps.programFilesDir);
    return deps.activator.activateByTitle(info.title) ? HandOnOutcome::Done
                                                      : HandOnOutcome::SimulatorNotRunning;
}

} // namespace halcyra
