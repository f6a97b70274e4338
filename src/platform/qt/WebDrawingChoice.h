#pragma once

#include "WebDrawing.h"

namespace halcyra {

// Asks this process's OpenGL for its renderer and applies the choice of how pages are drawn. Call
// it once the application object exists and before the first web view or page is made; it says in
// the log what it chose when it chose the processor.
WebDrawing chooseWebDrawingForThisProcess();

} // namespace halcyra
