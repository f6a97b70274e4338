#pragma once

#include <QLabel>
#include <QRect>

namespace halcyra {

// The help screen over a window's content (object name "picHelp"): the help picture on white,
// hidden at first; a click on it hides it.
class HelpOverlay final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpOverlay)

public:
    // Placed in the window at a place given in twips.
    HelpOverlay(QWidget* window, const QRect& twips);

    // Help: shown when hidden, hidden when shown.
    void toggle();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace halcyra
