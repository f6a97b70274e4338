#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace halcyra {

// A top-level window's place and frame as the user sees them: the window manager's word on X11 (the
// window's place on the root window and its _NET_FRAME_EXTENTS). The toolkit's own idea can lag
// behind a change of the window's state (a maximised window gives up borders that a normal one has)
// and leaves out the border of the frame on some desktops. Off X11, and before the window manager
// has framed the window, the toolkit's idea stands.
struct WindowPlacement {
    QPoint inside; // the window's top-left corner on the screen, decoration excluded
    QMargins decoration;
    bool framed = false; // the window manager has said what frame it gives the window
    QPoint corner() const { return inside - QPoint(decoration.left(), decoration.top()); }
};

WindowPlacement placementOf(const QWidget& window);

} // namespace halcyra
