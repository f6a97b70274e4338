/*
 * Shows a MessageBoxW and moves it as it is being activated. showPlacedBoxWin32 puts
 * placingProcedure in front of the owner's procedure and adds a Placement to the thread's list;
 * while MessageBoxW runs its own message loop, the owner's WM_NCACTIVATE leads to findBox and
 * placeBox. Once the box is closed, the list entry and the procedure are both undone.
 */
#include "PlacedBoxWin32.h"
#include "Wide.h"

#include <algorithm>
#include <vector>

namespace halcyra {
namespace {

// Lives on the stack of showPlacedBoxWin32, which takes its address out of the list before
// returning.
struct Placement {
    HWND owner;
    ScreenRect reference;
    BoxAxis x, y;
    WNDPROC replaced; // the procedure this call replaced
    HWND box = nullptr;
};

// The placements of the boxes shown now on this thread, the newest last.
thread_local std::vector<Placement*> shown;

struct BoxSearch {
    HWND owner;
    HWND found = nullptr;
};

// Looks for a window of the system's dialog class, #32770, owned by the searched owner. TRUE goes
// on to the next window, FALSE ends the search.
BOOL CALLBACK findBox(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) != L"#32770" || GetWindow(window, GW_OWNER) != search->owner)
        return TRUE;
    // A box that another placement has claimed is passed over, so a nested call does not move the
    // earlier box.
    const bool placedAlready = std::any_of(
        shown.begin(), shown.end(), [window](const Placement* p) { return p->box == window; });
    if (placedAlready)
        return TRUE;
    search->found = window;
    return FALSE;
}

LRESULT CALLBACK placingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The owner's own procedure is the one the first of its placements replaced.
    WNDPROC original = nullptr;
    Placement* newest = nullptr;
    for (Placement* p : shown)
        if (p->owner == window) {
            // For a second placement on the same owner, replaced is placingProcedure itself;
            // calling that would recurse without end.
            if (!original)
                original = p->replaced;
            newest = p;
        }
    // Once box is set, later deactivations leave it where it is, even if the user has moved it.
    if (message == WM_NCACTIVATE && !wParam && newest && !newest->box) {
        // The owner loses the activation to the box that has just been made: move that box.
        BoxSearch search{window};
        EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            newest->box = search.found;
            RECT r;
            GetWindowRect(search.found, &r);
            const BoxPosition at = placeBox(newest->reference, r.right - r.left, r.bottom - r.top,
                                            newest->x, newest->y);
            SetWindowPos(search.found, nullptr, at.left, at.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return original ? CallWindowProcW(original, window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
}

// With no window, this is the primary monitor's work area, which leaves out the task bar.
ScreenRect rectOf(HWND window) {
    RECT r{};
    if (window)
        GetWindowRect(window, &r);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

int showPlacedBoxWin32(HWND owner, const std::string& prompt, int style, const std::string& title,
                       bool useDesktop, BoxAxis x, BoxAxis y) {
    if (!owner)
        return MessageBoxW(nullptr, widen(prompt).c_str(), widen(title).c_str(),
                           static_cast<UINT>(style));
    Placement placement{owner, rectOf(useDesktop ? nullptr : owner), x, y, nullptr};
    placement.replaced = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(placingProcedure)));
    // The owner's procedure runs on the thread that created the owner and reads that thread's
    // list, so this must be called on that thread.
    shown.push_back(&placement);
    const int answer =
        MessageBoxW(owner, widen(prompt).c_str(), widen(title).c_str(), static_cast<UINT>(style));
    shown.erase(std::find(shown.begin(), shown.end(), &placement));
    // Nested calls undo in reverse order: the inner one puts placingProcedure back, the outer one
    // the owner's own procedure.
    SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(placement.replaced));
    return answer;
}

} // namespace halcyra
