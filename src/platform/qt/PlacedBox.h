#pragma once

#include "BoxPlacement.h"
#include "MessageBoxes.h"

#include <optional>
#include <string>

class QWidget;

namespace halcyra {

// Every question to the user: a message box placed at an offset from the asking window's frame
// (or centred on it, or on the whole screen with useDesktop). Without an owner the box goes where
// the desktop puts it. Each call carries its own placement, so two boxes open at once are safe.
int showPlacedBox(MessageBoxes& boxes, const std::string& prompt, int buttons,
                  const std::optional<std::string>& title, QWidget* owner, bool useDesktop,
                  BoxAxis x, BoxAxis y);

} // namespace halcyra
