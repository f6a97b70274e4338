#pragma once

#include "BoxPlacement.h"
#include "MessageBoxes.h"

#include <optional>
#include <string>

class QWidget;

namespace halcyra {

// Where a box goes: at an offset from its owner's frame (or centred on it), or on the whole of
// the owner's screen with `againstScreen`. Without an owner the box goes where the desktop puts it.
struct BoxPlace {
    QWidget* owner = nullptr;
    bool againstScreen = false;
    BoxAxis x;
    BoxAxis y;
};

// Every question to the user: a message box placed as `place` says. Each call carries its own
// placement, so two boxes open at once are safe.
int showPlacedBox(MessageBoxes& boxes, const std::string& prompt, int buttons,
                  const std::optional<std::string>& title, const BoxPlace& place);

} // namespace halcyra
