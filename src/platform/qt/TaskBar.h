#pragma once

class QWidget;

namespace halcyra {

// Keeps a top-level window out of the desktop's task bar. The toolkit has no such wish for X11
// windows; the window manager reads it from the window's state when the window is mapped, so this
// is called before the window is first shown. Nothing happens off X11.
void keepOutOfTaskBar(QWidget& window);

} // namespace halcyra
