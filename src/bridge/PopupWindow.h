#pragma once

#include "Pointer.h"
#include "Popup.h"

#include <QFrame>
#include <QTimer>
#include <functional>
#include <string>

class QWebEngineView;

namespace halcyra {

// A picture of the course at the mouse pointer, in a window without a caption (object name
// "frmPopup"). The next left mouse press anywhere on the screen, or a key, ends the copy that
// shows it.
class PopupWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupWindow)

public:
    PopupWindow(std::string courseAddress, Pointer& pointer, std::function<void()> endProgram);

    // Shows the request's page sized and placed by it; false when the request names no size.
    bool showRequest(const std::string& commandLine);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void watchPress();
    void loadPicture();

    std::string courseAddress_;
    std::string picturePage_;
    Pointer& pointer_;
    std::function<void()> endProgram_;
    QWebEngineView* pictureView_ = nullptr;
    QTimer pressWatch_; // the left button, polled wherever the pointer is
};

} // namespace halcyra
