/*
 * Starts programs detached from this one, and answers whether a process still runs and whether a
 * program is on the PATH. start() forks twice, reaps the short-lived child at once and leaves the
 * grandchild to run the program. The pipe brings back both the process id and an exec failure, so
 * the caller learns whether the program really started.
 */
#include "ProgramStarter.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace halcyra {
namespace {

// What the child and the grandchild report through the pipe.
struct StartReport {
    char kind; // 'p': the grandchild's process id; 'e': its exec failed with errno
    int value;
};

// Runs the program in a grandchild so that it never becomes our zombie and outlives us. The child
// reports the grandchild's process id, the grandchild a failed exec, through a close-on-exec pipe.
class ForkProgramStarter final : public ProgramStarter {
public:
    std::optional<ProcessId> start(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   WindowStyle) override {
        if (program.empty())
            return std::nullopt;
        std::vector<std::string> storage;
        storage.push_back(program);
        storage.insert(storage.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers are taken only once storage is complete, since a growing vector would move
        // the strings they point into.
        for (auto& s : storage)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        // A name without a slash is looked up on the PATH, as a shell does; "./tool" or
        // "/usr/bin/tool" is run as it stands.
        const bool searchPath = program.find('/') == std::string::npos;

        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0)
            return std::nullopt;
        pid_t child = ::fork();
        if (child < 0) {
            ::close(report[0]);
            ::close(report[1]);
            return std::nullopt;
        }
        if (child == 0) {
            ::setsid();
            pid_t grandchild = ::fork();
            if (grandchild != 0) {
                const StartReport started{'p', static_cast<int>(grandchild)};
                // A report is far smaller than PIPE_BUF, so the two writers' reports cannot mix,
                // whichever comes first.
                if (grandchild > 0)
                    (void)!::write(report[1], &started, sizeof started);
                ::_exit(grandchild < 0 ? 1 : 0);
            }
            if (searchPath)
                ::execvp(argv[0], argv.data());
            else
                ::execv(argv[0], argv.data());
            // Reached only when exec failed, as a successful one does not return. _exit leaves out
            // the exit handlers and stream buffers copied from the parent.
            const StartReport failed{'e', errno};
            (void)!::write(report[1], &failed, sizeof failed);
            ::_exit(127);
        }
        ::close(report[1]);
        int status = 0;
        // The child ends right after its fork, so this wait is short; a signal merely restarts it.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        std::optional<ProcessId> started;
        bool failed = false;
        StartReport r{};
        ssize_t n;
        // Ends when the last write end closes: the child's at its exit, the grandchild's when exec
        // succeeds or it exits. The parent must have closed its own end first, or this read would
        // not return.
        while ((n = ::read(report[0], &r, sizeof r)) == sizeof r || (n < 0 && errno == EINTR)) {
            if (n < 0)
                continue;
            if (r.kind == 'p')
                started = r.value;
            else
                failed = true;
        }
        ::close(report[0]);
        // An id alone is not enough: the child reports 'p' even when the grandchild's exec then
        // fails and adds 'e'.
        if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::nullopt;
        return started;
    }
};

} // namespace

std::unique_ptr<ProgramStarter> makeSystemProgramStarter() {
    return std::make_unique<ForkProgramStarter>();
}

bool processRunning(ProcessId process) {
    if (process <= 0 || ::kill(static_cast<pid_t>(process), 0) != 0)
        return errno == EPERM;
    // An ended process that nobody has reaped yet (under a session's subreaper) still answers.
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program's name stands in parentheses and may hold a ')' itself, so the last one is
    // sought. In "12 (a) b) Z 1" the state letter is two places after it.
    const auto close = line.rfind(')');
    // A line that cannot be read or is too short counts as running, since the process answered the
    // signal.
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

bool programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry in the PATH means the current folder, so "/usr/bin::/bin" looks in "."
        // second.
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

} // namespace halcyra
