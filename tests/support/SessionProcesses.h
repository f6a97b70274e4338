#pragma once

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace halcyra::test {

// What a file under /proc holds, or what could be read of it. A process may end while it is
// read: the kernel then answers ESRCH, which a stream turns into an exception, so plain reads.
inline std::string procFile(const std::string& path) {
    std::string all;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return all;
    char chunk[4096];
    ssize_t got;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0)
        all.append(chunk, static_cast<std::size_t>(got));
    ::close(fd);
    return all;
}

inline pid_t parentOf(pid_t pid) {
    const std::string stat = procFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')'); // the name may hold spaces and brackets
    if (close == std::string::npos || close + 4 > stat.size())
        return 0;
    return static_cast<pid_t>(std::atoi(stat.c_str() + close + 4)); // after ") S "
}

inline bool descendsFrom(pid_t pid, pid_t ancestor) {
    for (int depth = 0; pid > 1 && depth < 64; ++depth) {
        pid = parentOf(pid);
        if (pid == ancestor)
            return true;
    }
    return false;
}

// The processes of one test session that live apart from this test process: those whose
// environment names the session (HALCYRA_SESSION=<scope>), which every copy of the program and
// every simulator it starts inherits, and that do not descend from this process (its own helper
// processes, such as the web engine's, may have inherited the name too). Nothing of another
// session, nor any process that merely has a similar name, is ever among them.
inline std::vector<pid_t> processesOfSession(const std::string& scope) {
    std::vector<pid_t> found;
    const std::string wanted = "HALCYRA_SESSION=" + scope;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    while (dirent* entry = ::readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0 || pid == ::getpid() || descendsFrom(pid, ::getpid()))
            continue;
        const std::string all = procFile(std::string("/proc/") + entry->d_name + "/environ");
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\0', at);
            if (all.compare(at, (end == std::string::npos ? all.size() : end) - at, wanted) == 0) {
                found.push_back(pid);
                break;
            }
            at = end == std::string::npos ? all.size() : end + 1;
        }
    }
    ::closedir(proc);
    return found;
}

// A process's arguments, joined with spaces.
inline std::string commandLineOf(pid_t pid) {
    std::string all = procFile("/proc/" + std::to_string(pid) + "/cmdline");
    while (!all.empty() && all.back() == '\0')
        all.pop_back();
    for (char& c : all)
        if (c == '\0')
            c = ' ';
    return all;
}

inline void endSession(const std::string& scope, int signal = SIGKILL) {
    for (pid_t pid : processesOfSession(scope))
        ::kill(pid, signal);
}

} // namespace halcyra::test
