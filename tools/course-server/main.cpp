// Serves a course folder on 127.0.0.1 and prints the course address, until stopped.

#include "CourseServer.h"

#include <iostream>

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
    if (argc != 2) {
        std::cerr << "usage: halcyra-course-server FOLDER\n";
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
    halcyra::CourseServer server(argv[1]);
    if (!server.start()) {
        std::cerr << "no port could be bound\n";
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
