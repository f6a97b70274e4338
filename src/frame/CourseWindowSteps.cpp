/*
 * Holds two steps for a window: the question before quitting and the return from beyond the left
 * edge.
 */
#include "CourseWindowSteps.h"

#include "PlacedBox.h"
#include "Twips.h"

#include <QWidget>

namespace halcyra {

bool traineeConfirmsQuit(MessageBoxes& boxes, QWidget* window) {
    return showPlacedBox(boxes, "Do you want to quit?",
                         mb::YesNo | mb::Question | mb::SetForeground, "Quit Halcyra?",
                         {.owner = window, .x = BoxAxis::at(100), .y = BoxAxis::at(80)}) != mb::No;
}

void bringBackOnScreen(QWidget& window) {
    constexpr int kFormsOpenAtTwips = 1500;
    // Only x decides, but the move sets both coordinates, so the window's old y is given up too.
    if (window.windowState() == Qt::WindowNoState && window.x() < 0)
        window.move(twipsToPixels(kFormsOpenAtTwips), twipsToPixels(kFormsOpenAtTwips));
}

} // namespace halcyra
