#pragma once

#include "FolderExists.h"

#include <functional>
#include <string>

namespace halcyra {

// True when a file exists at path (hidden files included; a folder is no file). When the test
// itself fails the user is asked "Please run Setup on the USB": OK repeats the test, Cancel calls
// `endProgram`.
bool fileExists(const std::string& path, MessageBoxes& boxes,
                const std::function<void()>& endProgram, const PathProbe& probe = probeFile);

} // namespace halcyra
