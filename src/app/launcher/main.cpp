#include "CommandLine.h"
#include "Launcher.h"
#include "ProcessPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

// A copy that ends at once never loads the web engine or the widget toolkit: only a copy that
// needs windows becomes the windowed program, with the same arguments and the same name.
int main(int argc, char** argv) {
    using halcyra::LauncherOutcome;
    const LauncherOutcome outcome =
        halcyra::startWithoutWindows(halcyra::joinCommandLine(argc, argv));
    if (outcome == LauncherOutcome::Finished)
        return 0;
    const std::string programDir = halcyra::currentProgramDir();
    if (outcome == LauncherOutcome::FirstCopy)
        halcyra::prepareMediaFramework(programDir);
    const std::string windowed = halcyra::pathIn(programDir, {halcyra::kWindowedProgramName});
    ::execv(windowed.c_str(), argv);
    std::fprintf(stderr, "%s: cannot start %s: %s\n", halcyra::kLauncherName, windowed.c_str(),
                 std::strerror(errno));
    return 1;
}
