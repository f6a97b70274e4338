#pragma once

#include "Pointer.h"
#include "Popup.h"

#include <QFrame>
#include <QTimer>
#include <functional>
#include <string>

class QWebEngineView;

namespace halcyra {

// frmPopup: a picture of the course at the mouse pointer, in a window without a caption. The
// next left mouse press anywhere on the screen, or a key, ends the copy that shows it.
class PopupWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupWindow)

public:
    PopupWindow(std::string fileLocn, Pointer& pointer, std::function<void()> endZR);

    // Shows the request's page sized and placed by it; false when the request names no size.
    bool ShowPopup(const std::string& commandLine);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TimerPopTick();
    void navigate();

    std::string fileLocn_;
    std::string PopFile_;
    Pointer& pointer_;
    std::function<void()> endZR_;
    QWebEngineView* Web2_ = nullptr;
    QTimer TimerPop_;
};

} // namespace halcyra
