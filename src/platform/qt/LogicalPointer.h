#pragma once

#include "Pointer.h"

#include <memory>

namespace halcyra {

// The system's pointer with its place in the toolkit's logical pixels, where windows are placed.
std::unique_ptr<Pointer> makeLogicalPointer(std::unique_ptr<Pointer> devicePointer);

} // namespace halcyra
