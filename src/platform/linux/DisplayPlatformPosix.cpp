#include "DisplayPlatform.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace halcyra {
namespace {

// One line on the standard error that cannot end the program: a standard error that is a pipe
// nobody reads any more (the copy that started this program has ended) would raise SIGPIPE. The
// signal is held back for the write and taken away unless it was pending before; the programs
// this one starts still get SIGPIPE as usual.
void sayOnStandardError(const std::string& line) {
    sigset_t pipeSignal, before, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE);
    if (::write(STDERR_FILENO, line.data(), line.size()) < 0 && !pendingBefore) {
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

} // namespace

void chooseDisplayPlatformForThisProcess(const char* programPath) {
    const char* slash = std::strrchr(programPath, '/');
    const std::string programName = slash ? slash + 1 : programPath;
    switch (chooseDisplayPlatform(SystemEnvironment())) {
    case DisplayPlatformChoice::AsItIs:
        return;
    case DisplayPlatformChoice::Xwayland:
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        sayOnStandardError(programName +
                           ": a Wayland desktop: the windows open on its Xwayland "
                           "(QT_QPA_PLATFORM=xcb), where the course can bring other programs' "
                           "windows forward\n");
        return;
    case DisplayPlatformChoice::WaylandOnly:
        sayOnStandardError(programName +
                           ": a Wayland desktop without Xwayland (DISPLAY is not set): the course "
                           "cannot bring other programs' windows forward nor place its popups at "
                           "the pointer\n");
        return;
    }
}

} // namespace halcyra
