#pragma once

#include "BoxPlacement.h"
#include "Channels.h"
#include "MessageBoxes.h"
#include "WindowActivation.h"

#include <QLabel>
#include <QWidget>

namespace halcyra {

// The small button that floats at the top of the screen while a circuit exercise is open
// (object name "withfile"). A left click brings the course back and clears the exercise's name;
// a right click offers to quit the course together with the simulators.
class FloatingWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FloatingWindow)

public:
    // At the top of the course's monitor, 322 pixels from its right edge.
    FloatingWindow(Channels& channels, WindowActivator& activator, MessageBoxes& boxes,
                   const ScreenRect& monitor);

    // The quit question stands: the window must stay until it is answered.
    bool isAsking() const { return asking_; }

signals:
    // Back to the course: the window is to go.
    void unloadWanted();
    // Yes to the quit question: the end flags are raised; `fromPressedLook` when the press was
    // on the pressed look rather than on the window itself.
    void quitConfirmed(bool fromPressedLook);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(Qt::MouseButtons buttons, bool onPressedLook);
    void released(Qt::MouseButton button);

    Channels& channels_;
    WindowActivator& activator_;
    MessageBoxes& boxes_;
    QLabel* pressedLook_ = nullptr; // "picKev29"
    bool asking_ = false;
};

// The button's picture, 178 x 65, and its pressed look, 182 x 69 with a sunken border.
QImage drawReturnButton(bool pressed);

} // namespace halcyra
