/*
 * Appends the arguments unquoted, so "a b" and "c" come out as a b c.
 */
#include "CommandLine.h"

namespace halcyra {

std::string joinCommandLine(int argc, const char* const* argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return commandLine;
}

} // namespace halcyra
