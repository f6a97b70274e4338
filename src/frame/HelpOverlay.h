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
    // A line under the picture that says how the window is set now (the viewer's zoom), also
    // spoken by a screen reader with the picture's words.
    void setNote(const QString& note);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* note_ = nullptr;
};

} // namespace halcyra
