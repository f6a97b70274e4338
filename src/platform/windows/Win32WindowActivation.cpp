/*
 * Finds a visible top-level window by its title and brings it to the front. EnumWindows makes all
 * its calls to collect() before it returns, so the list being filled can live on the caller's
 * stack. The choice among the titles is left to pickWindowByTitle(), which gives an index into
 * that list.
 */
#include "Wide.h"
#include "WindowActivation.h"

#include <windows.h>

namespace halcyra {
namespace {

BOOL CALLBACK collect(HWND window, LPARAM into) {
    if (!IsWindowVisible(window))
        return TRUE;
    const int length = GetWindowTextLengthW(window);
    std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
    // The buffer has one character more for the terminating null; the title is then cut to the
    // count really copied, which can differ from the length asked for before.
    title.resize(static_cast<std::size_t>(GetWindowTextW(window, title.data(), length + 1)));
    reinterpret_cast<std::vector<TopLevelWindow>*>(into)->push_back(
        {reinterpret_cast<std::uint64_t>(window), narrow(title)});
    return TRUE;
}

class Win32WindowActivator final : public WindowActivator {
public:
    bool activateByTitle(const std::string& text) override {
        std::vector<TopLevelWindow> windows;
        EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
        const auto picked = pickWindowByTitle(windows, text);
        if (!picked)
            return false;
        HWND window = reinterpret_cast<HWND>(windows[*picked].id);
        // A minimised window would stay minimised if it were only brought to the foreground.
        if (IsIconic(window))
            ShowWindow(window, SW_RESTORE);
        SetForegroundWindow(window);
        return true;
    }

    // The shell hands the style to the program at its start (the start-up information's window
    // state), so there is nothing left to ask.
    bool styleWindowOf(ProcessId, WindowStyle) override { return true; }
};

} // namespace

std::unique_ptr<WindowActivator> makeSystemWindowActivator() {
    return std::make_unique<Win32WindowActivator>();
}

// Nothing is left to do, as Win32ProgramStarter gives the style to the process when it starts.
void styleWhenShownApart(ProcessId, WindowStyle) {}

} // namespace halcyra
