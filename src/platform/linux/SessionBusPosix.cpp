/*
 * Puts the address that sessionBusToSet chooses, if any, into this process's environment, over one
 * already there; the callback accepts only existing sockets.
 */
#include "SessionBus.h"

#include <cstdlib>
#include <sys/stat.h>

namespace halcyra {

void startNoSessionBusForThisProcess() {
    const auto address = sessionBusToSet(SystemEnvironment(), [](const std::string& path) {
        struct stat s {};
        return ::stat(path.c_str(), &s) == 0 && S_ISSOCK(s.st_mode);
    });
    if (address)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
}

} // namespace halcyra
