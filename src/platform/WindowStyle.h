#pragma once

#include <cstdint>

namespace halcyra {

// The window style a started program is asked for (the Windows shell's numbers).
enum class WindowStyle { NormalWithFocus = 1, MaximizedWithFocus = 3 };

// A started program's process, as the system numbers it.
using ProcessId = std::int64_t;

} // namespace halcyra
