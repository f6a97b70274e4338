#pragma once

#include "Toolbar.h"

#include <QRect>
#include <array>

class QLabel;
class QPushButton;
class QWidget;

namespace halcyra {

// The pieces the viewer and the secondary windows build alike.

// The ten toolbar buttons, placed from the twips table, in the toolbar font.
std::array<QPushButton*, 10> buildToolbar(QWidget* window, const ToolbarButtons& buttons);

// The help overlay at a place given in twips: the help picture on white, hidden at first; a click
// on it hides it.
QLabel* buildHelpOverlay(QWidget* window, const QRect& twips);

// Help: shown when hidden, hidden when shown.
void toggleOverlay(QLabel* overlay);

// The key codes the windows' key handling works with, from Qt's keys (-1 for others).
namespace vk {
constexpr int Enter = 13, Escape = 27, PageUp = 33, PageDown = 34, Q = 81, Comma = 188, FullStop = 190;
}
int virtualKeyOf(int qtKey);

} // namespace halcyra
