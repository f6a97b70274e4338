// Serves a course folder on 127.0.0.1 and prints the course address, until stopped. With --log,
// every request answered is told on standard error.

#include "CourseServer.h"

#include <iostream>
#include <mutex>
#include <string>

#ifdef _WIN32
#include <windows.h>

namespace {

HANDLE stopped = nullptr;

// Ctrl+C, Ctrl+Break, the console closed, the session ending.
BOOL WINAPI onStop(DWORD) {
    SetEvent(stopped);
    return TRUE;
}

} // namespace
#else
#include <csignal>
#include <unistd.h>
#endif

int main(int argc, char** argv) {
    bool log = false;
    std::string folder;
    int given = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--log")
            log = true;
        else
            folder = arg, ++given;
    }
    if (given != 1) {
        std::cerr << "usage: halcyra-course-server [--log] FOLDER\n";
        return 2;
    }
#ifdef _WIN32
    stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onStop, TRUE);
#else
    // Blocked before the server threads start, so that only sigwait below receives them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
#endif
    static std::mutex logLock;
    halcyra::CourseServer server(folder, log ? [](const std::string& line) {
        const std::lock_guard lock(logLock);
        std::cerr << line << '\n';
    } : std::function<void(const std::string&)>());
    if (!server.start()) {
        std::cerr << "halcyra-course-server: cannot serve " << folder << ": " << server.problem()
                  << "\n";
        return 1;
    }
    std::cout << server.courseAddress() << std::endl;
#ifdef _WIN32
    WaitForSingleObject(stopped, INFINITE);
#else
    int received = 0;
    sigwait(&stop, &received);
#endif
    server.stop();
    return 0;
}
