#pragma once

#include "PlatformNames.h"

#include <algorithm>
#include <string>

namespace halcyra::test {

// A path written with '/' in this platform's own spelling, so that one expectation holds on both.
inline std::string nativePath(std::string path) {
    std::replace(path.begin(), path.end(), '/', pathSeparator());
    return path;
}

// The same for a program file, which carries the platform's suffix.
inline std::string nativeProgram(const std::string& path) {
    const auto slash = path.rfind('/');
    return nativePath(path.substr(0, slash + 1)) + executableName(path.substr(slash + 1));
}

} // namespace halcyra::test
