#pragma once

#include <filesystem>
#include <string>

namespace halcyra {

// Writes `bytes` to a new file `path` (one left by an earlier run is replaced) and flushes it to
// the disk; false with the system's reason when it cannot.
bool writeDurably(const std::filesystem::path& path, const std::string& bytes, std::string& why);

} // namespace halcyra
