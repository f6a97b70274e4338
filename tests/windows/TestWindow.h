#pragma once

#include <string>
#include <windows.h>

// A plain top-level window of the test program, shown: a box's owner, or a stand-in for the
// course or a simulator, found by its title.
inline HWND makeTestWindow(const std::wstring& title, int x, int y, int width = 600,
                           int height = 400) {
    static const wchar_t* kClass = L"HalcyraTestWindow";
    static const bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = DefWindowProcW;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = kClass;
        return RegisterClassW(&c) != 0;
    }();
    (void)registered;
    HWND w = CreateWindowExW(0, kClass, title.c_str(), WS_OVERLAPPEDWINDOW, x, y, width, height,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return w;
}
