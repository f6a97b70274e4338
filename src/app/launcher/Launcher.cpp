#include "Launcher.h"

#include "Channels.h"
#include "HandOn.h"
#include "InstanceLock.h"
#include "ProcessPaths.h"
#include "ProgramStarter.h"
#include "SharedMemory.h"
#include "StartUp.h"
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

bool finishedWithoutWindows(const std::string& commandLine) {
    try {
        SystemEnvironment env;
        WindowlessBoxes boxes;
        const std::string scope = env.get("HALCYRA_SESSION");
        auto memory = makeSystemSharedMemory(scope);
        Channels channels(*memory, [](const std::string&) { throw NeedsWindows{}; });
        auto lock = makeSystemInstanceLock(env.get("XDG_RUNTIME_DIR"), scope);
        const std::string home = currentHomeDir(env);
        const Settings settings(env, readSettingsFiles(settingsFilePaths(env, home)));
        StartUpDeps deps{
            settings, env,  home, currentProgramDir(), boxes, probePath, makeFolderWithParents,
            channels, *lock};
        const StartUpResult started = runStartUp(deps);
        if (started.role == Role::FirstCopy)
            return false; // the lock goes with this process image; the windowed program takes it
        const Request request = classifyCommandLine(
            commandLine, {started.locations.appDataDir, started.locations.programDir});
        auto activator = makeSystemWindowActivator();
        auto starter = makeSystemProgramStarter();
        // This program has a single thread, so a process of its own may wait for the window.
        HandOnDeps handOn{channels, *activator, *starter, started.locations.programFilesDir,
                          styleWhenShownApart};
        if (handOnAtOnce(request, handOn) != HandOnOutcome::Done)
            return false;
        channels.close();
        return true;
    } catch (const NeedsWindows&) {
        return false;
    }
}

} // namespace halcyra
