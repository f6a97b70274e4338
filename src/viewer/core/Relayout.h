#pragma once

#include "ScreenClass.h"

#include <cstdint>
#include <string>

namespace halcyra {

// What a resize of the viewer does to the screen dimensions used for the class.
struct ResizeMeasure {
    int clientWidth = 0;
    int clientHeight = 0;
    int captionHeight = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    bool maximised = false;
};

struct ResizeDims {
    std::int16_t screenWidth = 0;
    std::int16_t screenHeight = 0;
    bool setMaximised = false; // the client plus caption fills the screen: maximise the window
};

// The client size (plus the caption height) becomes the screen dimensions, unless the window is
// maximised, when the screen's own size counts. A value that does not fit 16 bits leaves the
// previous one.
ResizeDims resizeDims(const ResizeMeasure& m, std::int16_t previousWidth,
                      std::int16_t previousHeight);

// The address to load after a resize: a module ("mod"), objectives ("obj") or contents page of the
// course in the variant of the class; any other address unchanged (it is loaded again).
std::string relayoutAddress(const std::string& address, ScreenClass cls,
                            const std::string& courseAddress);

// What decides whether a re-layout loads the page on show again.
struct RelayoutFacts {
    bool pageOnShow = false;        // the browser holds an address
    bool coursePageShown = false;   // a course page has been handled (not only an explanation)
    bool firstLayout = false;       // the layout that ends the window's first showing
    bool movedOnSinceShown = false; // a page load began after the window first showed
    bool pageFitsClass = false;     // the page on show is already the variant for the new class
};

// Before any course page there is nothing to reload. The first showing's layout concerns the page
// that was on show then: once the trainee has moved on it reloads nothing, nor does it load again a
// page already made for the class, which the window, shown once its first page has loaded, holds
// already (loaded twice, it would be logged twice). Every later layout loads the page again.
bool relayoutReloads(const RelayoutFacts& facts);

} // namespace halcyra
