/*
 * winId() creates the native window when there is none yet, so the handle exists before the first
 * show.
 */
#include "TaskBar.h"

#include "NativeWindow.h"

#include <QWidget>

namespace halcyra {

void keepOutOfTaskBar(QWidget& window) {
    keepNativeWindowOutOfTaskBar(window.winId());
}

} // namespace halcyra
