/*
 * Computes the list area's sizes from the window's client size and names the placeholder page for
 * each kind of window.
 */
#include "SecondaryLayout.h"

#include <algorithm>
#include <cmath>

namespace halcyra {
namespace {

int pixels(double v) {
    return std::max(0, static_cast<int>(std::nearbyint(v)));
}

} // namespace

const char* placeholderPage(WindowKind kind) {
    switch (kind) {
    case WindowKind::Search:
        return "search.zr";
    case WindowKind::Index:
        return "index.zr";
    case WindowKind::History:
        break;
    }
    return "hist.zr";
}

ListAreaLayout listAreaLayout(int clientWidth, int clientHeight, int searchButtonWidth) {
    ListAreaLayout l;
    l.listWidth = pixels(clientWidth * 0.95);
    l.listHeight = pixels(clientHeight * 0.8);
    // A client width of 100 with a button of 89 gives 95 - 89 - 20 = -14, which pixels turns into
    // 0.
    l.searchBoxWidth = pixels(clientWidth * 0.95 - searchButtonWidth - 20);
    l.searchButtonLeft = pixels(clientWidth * 0.88);
    l.indexBoxWidth = pixels(clientWidth * 0.8);
    return l;
}

} // namespace halcyra
