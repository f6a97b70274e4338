// The serving module's functions (see ServedCourse.h).
#include "CourseServer.h"
#include "ProgramModule.h"
#include "ServedCourse.h"

// On success the caller owns the returned server, and address and port are filled in; on failure
// null is returned and problem tells why. The failed first server is replaced by a fresh one
// before the second start.
HALCYRA_MODULE_FUNCTION void*
halcyraServeCourse(const std::string& folder, int preferredPort,
                   const std::function<void(const std::string&)>& log,
                   const std::function<void(const std::string&)>& warn, std::string& address,
                   int& port, std::string& problem) {
    auto server = std::make_unique<halcyra::CourseServer>(folder, log, warn);
    if (preferredPort <= 0 || preferredPort > 65535 || !server->start(preferredPort)) {
        // Taken by another program meanwhile, or never served: any free port.
        server = std::make_unique<halcyra::CourseServer>(folder, log, warn);
        if (!server->start()) {
            problem = server->problem();
            return nullptr;
        }
    }
    address = server->courseAddress();
    port = server->port();
    return server.release();
}

// Takes the pointer halcyraServeCourse returned, once; null does nothing.
HALCYRA_MODULE_FUNCTION void halcyraStopServing(void* server) {
    delete static_cast<halcyra::CourseServer*>(server);
}
