#pragma once

#include "BoxPlacement.h"

#include <string>
#include <windows.h>

namespace halcyra {

// A message box whose frame's top-left corner is placed against its owner's frame (or the whole
// screen with useDesktop): the owner's window procedure is replaced for exactly as long as the
// box is shown, and moves the box when the box takes the activation from the owner. A second box
// opened while one is shown takes the activation from the first box, not from the owner: it goes
// where the system puts it, and each call still restores exactly what it replaced.
int showPlacedBoxWin32(HWND owner, const std::string& prompt, int style, const std::string& title,
                       bool useDesktop, BoxAxis x, BoxAxis y);

} // namespace halcyra
