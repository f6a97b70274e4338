/*
 * Gives the list windows their common grey background, starting geometry and maximized state.
 */
#include "SecondaryWindow.h"

#include "Twips.h"

namespace halcyra {

SecondaryWindow::SecondaryWindow(const QString& objectName, const QString& caption) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    // Set before maximizing, so that this is the geometry the window has when restored.
    setGeometry(twipsToPixels(1560), twipsToPixels(1950), twipsToPixels(14520),
                twipsToPixels(11115));
    setWindowState(Qt::WindowMaximized);
}

} // namespace halcyra
