#include "ProcessPaths.h"

namespace halcyra {

// Programs carry no suffix here.
std::string executableName(const std::string& baseName) { return baseName; }

} // namespace halcyra
