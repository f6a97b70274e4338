// Serves a course folder on 127.0.0.1 and prints the course address, until stopped.

#include "CourseServer.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: halcyra-course-server FOLDER\n";
        return 2;
    }
    // Blocked before the server threads start, so that only sigwait below receives them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    halcyra::CourseServer server(argv[1]);
    if (!server.start()) {
        std::cerr << "no port could be bound\n";
        return 1;
    }
    std::cout << server.courseAddress() << std::endl;
    int received = 0;
    sigwait(&stop, &received);
    server.stop();
    return 0;
}
