#include "Pointer.h"

#include <windows.h>

namespace halcyra {
namespace {

class Win32Pointer final : public Pointer {
public:
    std::optional<PointerState> query() override {
        POINT at{};
        if (!GetCursorPos(&at))
            return std::nullopt;
        // The primary button is the right one for a user who swapped them.
        const int primary = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
        return PointerState{at.x, at.y, (GetAsyncKeyState(primary) & 0x8000) != 0};
    }
};

} // namespace

std::unique_ptr<Pointer> makeSystemPointer() {
    return std::make_unique<Win32Pointer>();
}

} // namespace halcyra
