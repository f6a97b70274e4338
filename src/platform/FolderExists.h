#pragma once

#include "MessageBoxes.h"

#include <functional>
#include <optional>
#include <string>

namespace halcyra {

enum class ProbeResult { Found, Missing, Failed };
using PathProbe = std::function<ProbeResult(const std::string& path)>;

// Asks the file system whether anything exists at path; Failed when the question itself cannot be
// answered (an unreadable parent, an I/O error).
ProbeResult probePath(const std::string& path);
// The same for files only: a folder at path is no file, so it answers Missing.
ProbeResult probeFile(const std::string& path);

// Probes path until the probe answers; when the probe itself fails, `tryAgain` is asked whether
// to probe again. True or false as found; nothing when the caller gave up.
std::optional<bool> probeUntilAnswered(const std::string& path, const PathProbe& probe,
                                       const std::function<bool()>& tryAgain);

// True when the folder exists. An empty path answers false without looking. When the test itself
// fails the user is asked with "File Error" (OK repeats the test, Cancel answers false).
bool folderExists(const std::string& path, MessageBoxes& boxes, const PathProbe& probe = probePath);

} // namespace halcyra
