#include "Launcher.h"

#include "CommandLine.h"
#include "CopyStart.h"
#include "PlatformNames.h"
#include "ProgramStarter.h"
#include "WindowActivation.h"
#include "WindowlessRequest.h"

namespace halcyra {
namespace {

// Boxes of a copy without windows: each is answered as if dismissed and remembered, so that the
// windowed program starts over and shows it.
class WindowlessBoxes final : public MessageBoxes {
public:
    int show(const std::string&, int style, const std::string&) override { return miss(style); }
    int showPlaced(const std::string&, int style, const std::string&, const ScreenRect&, BoxAxis,
                   BoxAxis) override {
        return miss(style);
    }
    bool missedABox() const override { return missed_; }
    // What the channels could not do is told in a box too.
    void missOne() { missed_ = true; }

private:
    int miss(int style) {
        missed_ = true;
        return answerForDismissal(decodeMessageBoxStyle(style).buttons);
    }
    bool missed_ = false;
};

} // namespace

LauncherOutcome startWithoutWindows(const std::string& commandLine) {
    SystemEnvironment env;
    WindowlessBoxes boxes;
    CopyStart copy(env, boxes, [&boxes](const std::string&) { boxes.missOne(); });
    switch (copy.role()) {
    case Role::FirstCopy:
        return LauncherOutcome::FirstCopy; // the windowed program takes the lock
    case Role::NeedsWindows:
        return LauncherOutcome::NeedsWindows;
    case Role::SecondCopy:
        break;
    }
    auto activator = makeSystemWindowActivator();
    auto starter = makeSystemProgramStarter();
    // This program has a single thread, so a process of its own may wait for the window.
    WindowlessDeps handOn{.channels = copy.channels(),
                          .activator = *activator,
                          .starter = *starter,
                          .programFilesDir = copy.locations().programFilesDir,
                          .styleWhenShown = styleWhenShownApart};
    if (carryOutWithoutWindow(requestOf(commandLine, copy.locations()), handOn) !=
        WindowlessOutcome::Done)
        return LauncherOutcome::NeedsWindows;
    copy.channels().close();
    return LauncherOutcome::Finished;
}

// Started from this small process rather than from the windowed one: forking that one (the web
// engine and the toolkit loaded) costs more, and its child would hold the windowed program's
// open files until it starts the helper.
void prepareMediaFramework(const std::string& programDir) {
    makeSystemProgramStarter()->start(pathIn(programDir, {executableName(kMediaPrepareName)}), {},
                                      WindowStyle::NormalWithFocus);
}

} // namespace halcyra
