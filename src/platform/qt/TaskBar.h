#pragma once

class QWidget;

namespace halcyra {

// Keeps a top-level window out of the desktop's task bar, by the system's own handle of the window
// (see NativeWindow.h). The window manager reads the wish when the window is mapped, so this is
// called before the window is first shown.
void keepOutOfTaskBar(QWidget& window);

} // namespace halcyra
