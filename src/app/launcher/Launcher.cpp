#include "Launcher.h"

#include "CommandLine.h"
#include "CopyStart.h"
#include "HandOn.h"
#include "PlatformNames.h"
#include "ProgramStarter.h"
#include "WindowActivation.h"

namespace halcyra {
namespace {

// Thrown the moment a message would have to be shown: the windowed program starts over and shows
// it.
struct NeedsWindows {};

class WindowlessBoxes final : public MessageBoxes {
public:
    int show(const std::string&, int, const std::string&) override { throw NeedsWindows{}; }
    int showPlaced(const std::string&, int, const std::string&, const ScreenRect&, BoxAxis,
                   BoxAxis) override {
        throw NeedsWindows{};
    }
};

} // namespace

LauncherOutcome startWithoutWindows(const std::string& commandLine) {
    try {
        SystemEnvironment env;
        WindowlessBoxes boxes;
        CopyStart copy(env, boxes, [](const std::string&) { throw NeedsWindows{}; });
        if (copy.role() == Role::FirstCopy)
            return LauncherOutcome::FirstCopy; // the windowed program takes the lock
        auto activator = makeSystemWindowActivator();
        auto starter = makeSystemProgramStarter();
        // This program has a single thread, so a process of its own may wait for the window.
        HandOnDeps handOn{.channels = copy.channels(),
                          .activator = *activator,
                          .starter = *starter,
                          .programFilesDir = copy.locations().programFilesDir,
                          .styleWhenShown = styleWhenShownApart};
        if (handOnAtOnce(requestOf(commandLine, copy.locations()), handOn) != HandOnOutcome::Done)
            return LauncherOutcome::NeedsWindows;
        copy.channels().close();
        return LauncherOutcome::Finished;
    } catch (const NeedsWindows&) {
        return LauncherOutcome::NeedsWindows;
    }
}

// Started from this small process rather than from the windowed one: forking that one (the web
// engine and the toolkit loaded) costs more, and its child would hold the windowed program's
// open files until it starts the helper.
void prepareMediaFramework(const std::string& programDir) {
    makeSystemProgramStarter()->start(pathIn(programDir, {executableName(kMediaPrepareName)}), {},
                                      WindowStyle::NormalWithFocus);
}

} // namespace halcyra
