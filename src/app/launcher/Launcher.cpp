#include "Launcher.h"

#include "CopyStart.h"
#include "HandOn.h"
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

bool finishedWithoutWindows(const std::string& commandLine) {
    try {
        SystemEnvironment env;
        WindowlessBoxes boxes;
        CopyStart copy(env, boxes, [](const std::string&) { throw NeedsWindows{}; });
        if (copy.role() == Role::FirstCopy)
            return false; // the lock goes with this process image; the windowed program takes it
        auto activator = makeSystemWindowActivator();
        auto starter = makeSystemProgramStarter();
        // This program has a single thread, so a process of its own may wait for the window.
        HandOnDeps handOn{.channels = copy.channels(),
                          .activator = *activator,
                          .starter = *starter,
                          .programFilesDir = copy.locations().programFilesDir,
                          .styleWhenShown = styleWhenShownApart};
        if (handOnAtOnce(requestOf(commandLine, copy.locations()), handOn) != HandOnOutcome::Done)
            return false;
        copy.channels().close();
        return true;
    } catch (const NeedsWindows&) {
        return false;
    }
}

} // namespace halcyra
