#pragma once

#include <memory>
#include <optional>

namespace halcyra {

struct PointerState {
    int x = 0, y = 0;      // on the screen, in the display server's device pixels
    bool leftDown = false; // the left button is down at this moment, wherever the pointer is
};

class Pointer {
public:
    virtual ~Pointer() = default;
    virtual std::optional<PointerState> query() = 0;
};

// The pointer of the display named by $DISPLAY, read from the X server.
std::unique_ptr<Pointer> makeSystemPointer();

} // namespace halcyra
