#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace halcyra::test {

// Made by tests/process/without-session.sh in the empty /dev/shm of a mount namespace of its own.
inline constexpr const char* kOwnNamespaceMark = "/dev/shm/halcyra-tests-own-namespace";

// The session name that a test's channels and instance lock carry. Beside other tests and the
// machine's own courses, one of the test's own (`what` and the process id). With HALCYRA_SESSION
// unset, in the mount namespace of without-session.sh, whose /dev/shm and /tmp are the test's
// own: none, so that the test meets the names the simulators open, which no course can meet there.
inline std::string testSessionName(const std::string& what) {
    if (!std::getenv("HALCYRA_SESSION") && ::access(kOwnNamespaceMark, F_OK) == 0)
        return "";
    return what + std::to_string(::getpid());
}

} // namespace halcyra::test
