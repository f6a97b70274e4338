// Runs a command as the nearest ancestor of everything it starts, and tells afterwards what of it
// is still running. A process whose parent ends is handed to this program (a child subreaper), so
// whatever the command started stays below it: a daemon that forks twice, starts a session of its
// own and empties its environment included. Nothing else on the machine ever is, whatever starts
// and ends beside it.
//
// usage: halcyra_test_reaper COMMAND [ARGUMENT...]
// Once the command has ended, its processes have a few seconds to end too (a daemon just told to
// end by the command may still be on its way out); each one still running then is named
// ("left running: PID ARGUMENTS") and ended. Exits 3 when any was left, else with the command's
// status.

#include "SessionProcesses.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using halcyra::test::procFile;

bool ended(pid_t pid) { // gone, or ended and not yet reaped
    const std::string stat = procFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z';
}

// The processes still running below this one.
std::vector<pid_t> descendants() {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    while (dirent* entry = ::readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid > 0 && halcyra::test::descendsFrom(pid, ::getpid()) && !ended(pid))
            found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

void reapEnded() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Waits up to `seconds` for every process below this one to end, reaping them as they do.
std::vector<pid_t> stillRunningAfter(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        reapEnded();
        std::vector<pid_t> left = descendants();
        if (left.empty() || std::chrono::steady_clock::now() > deadline)
            return left;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("halcyra_test_reaper: PR_SET_CHILD_SUBREAPER");
        return 2;
    }
    const pid_t command = ::fork();
    if (command == 0) {
        ::execvp(argv[1], argv + 1);
        std::fprintf(stderr, "halcyra_test_reaper: %s: %s\n", argv[1], std::strerror(errno));
        ::_exit(127);
    }
    int status = 0;
    for (;;) { // reaping meanwhile what the command started and what ended since
        int any = 0;
        const pid_t reaped = ::waitpid(-1, &any, 0);
        if (reaped == command) {
            status = any;
            break;
        }
        if (reaped < 0 && errno != EINTR)
            break;
    }
    const std::vector<pid_t> left = stillRunningAfter(5);
    for (pid_t pid : left)
        std::printf("left running: %d %s\n", pid, halcyra::test::commandLineOf(pid).c_str());
    std::fflush(stdout);
    // Ended by their process ids, so that no failed run leaves a daemon on the machine.
    for (pid_t pid : left)
        ::kill(pid, SIGTERM);
    for (pid_t pid : stillRunningAfter(5))
        ::kill(pid, SIGKILL);
    stillRunningAfter(5);
    if (!left.empty())
        return 3;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
