#pragma once

#include "Environment.h"

#include <string>

namespace halcyra {

// The name of a program file as the platform spells it ("amplis" here, "amplis.exe" on Windows).
std::string executableName(const std::string& baseName);
// The home folder of the user running the program ($HOME, else the password database).
std::string currentHomeDir(const Environment& env);
// The folder holding the running program, without a trailing separator.
std::string currentProgramDir();

} // namespace halcyra
