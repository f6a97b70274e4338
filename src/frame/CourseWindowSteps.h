#pragma once

class QWidget;

namespace halcyra {

class MessageBoxes;

// What the viewer and the secondary windows do alike.

// Asks "Do you want to quit?" at the window's corner, offset as the course's forms placed it;
// true unless the trainee answers No.
bool traineeConfirmsQuit(MessageBoxes& boxes, QWidget* window);

// A normal (not maximised) window left off the screen's left edge is brought back to where the
// course's forms open.
void bringBackOnScreen(QWidget& window);

} // namespace halcyra
