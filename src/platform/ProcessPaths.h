#pragma once

#include "Environment.h"
#include "PlatformNames.h"

#include <string>

namespace halcyra {

// The home folder of the user running the program ($HOME, else the password database).
std::string currentHomeDir(const Environment& env);
// The folder holding the running program, without a trailing separator.
std::string currentProgramDir();
// Makes the per-user data folder with its missing parents, private to the user: on a fresh
// desktop the vendor folder above it does not exist yet, and without it no history could ever be
// kept. False when it is not there afterwards.
bool makeFolderWithParents(const std::string& dir);

} // namespace halcyra
