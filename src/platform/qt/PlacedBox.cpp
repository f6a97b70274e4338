/*
 * Works out the rectangle a message box is placed against, the owner's frame or its whole screen,
 * and hands it to the boxes with the two offsets.
 */
#include "PlacedBox.h"

#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace halcyra {

int showPlacedBox(MessageBoxes& boxes, const std::string& prompt, int buttons,
                  const std::optional<std::string>& title, const BoxPlace& place) {
    const std::string caption = title.value_or(kAppTitle);
    QWidget* owner = place.owner;
    if (!owner)
        return boxes.show(prompt, buttons, caption);
    const WindowPlacement frame = placementOf(*owner);
    QRect r(frame.corner(), owner->geometry().size().grownBy(frame.decoration));
    if (place.againstScreen && owner->screen())
        r = owner->screen()->geometry();
    // The right and bottom edges lie one past the last pixel: left 100 and width 800 give 900,
    // where QRect::right() would say 899.
    const ScreenRect reference{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return boxes.showPlaced(prompt, buttons, caption, reference, place.x, place.y);
}

} // namespace halcyra
