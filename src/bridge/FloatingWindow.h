#pragma once

#include "Channels.h"
#include "MessageBoxes.h"
#include "WindowActivation.h"

#include <QLabel>
#include <QWidget>
#include <functional>

namespace halcyra {

struct FloatingDeps {
    Channels& channels;
    WindowActivator& activator;
    MessageBoxes& boxes;
    std::function<void()> quitFromWithfile; // FromWithfile := true
    std::function<void()> endZR;
    std::function<void()> unload;           // removes this window
};

// "withfile": the small button that floats at the top of the screen while a circuit exercise is
// open. A left click brings the course back; a right click offers to quit the course together
// with the simulators.
class FloatingWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FloatingWindow)

public:
    FloatingWindow(FloatingDeps deps, int screenWidth);

    // The quit question stands: the window must stay until it is answered.
    bool isAsking() const { return asking_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(Qt::MouseButtons buttons, bool onPressedLook);
    void released(Qt::MouseButton button);

    FloatingDeps deps_;
    QLabel* picKev29_ = nullptr;
    bool asking_ = false;
};

// The button's picture, 178 x 65, and its pressed look, 182 x 69 with a sunken border.
QImage drawReturnButton(bool pressed);

} // namespace halcyra
