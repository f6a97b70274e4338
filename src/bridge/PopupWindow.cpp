/*
 * Shows one page of the course in a frameless window beside the pointer, then waits for a key or a
 * left press to call the end function. showRequest() parses the request, loads the page, places
 * the window and starts the poll; gaining activation loads the page again.
 */
#include "PopupWindow.h"

#include "DevicePixels.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWebEngineView>

namespace halcyra {

PopupWindow::PopupWindow(std::string courseAddress, Pointer& pointer,
                         std::function<void()> endProgram)
    // Above the course while it stands: a click on the course must not bury it.
    : QFrame(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      courseAddress_(std::move(courseAddress)), pointer_(pointer),
      endProgram_(std::move(endProgram)) {
    setObjectName("frmPopup");
    setAccessibleName("Picture");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    pictureView_ = new QWebEngineView(this);
    pictureView_->setObjectName("Web2");
    pressWatch_.setObjectName("TimerPop");
    pressWatch_.setInterval(50);
    connect(&pressWatch_, &QTimer::timeout, this, &PopupWindow::watchPress);
}

bool PopupWindow::showRequest(const std::string& commandLine) {
    const auto request = parsePopupRequest(commandLine);
    // Nothing has been loaded, shown or started yet, so the caller has to end the copy itself.
    if (!request)
        return false;
    picturePage_ = request->picturePage;
    loadPicture();
    // At the pointer, on the monitor under it.
    const auto at = pointer_.query().value_or(PointerState{});
    const QScreen* screen = screenAtLogical(QPoint(at.x, at.y));
    // Without a screen under the point, a 1024 x 768 monitor at the origin is assumed.
    const QRect m = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Right and bottom are computed as one past the last pixel: a monitor 1024 wide at 0 gives
    // 1024, where QRect::right() would give 1023.
    const PopupRect place = popupOnMonitor(
        *request, at.x, at.y, {m.left(), m.top(), m.left() + m.width(), m.top() + m.height()});
    const QSize size(place.width, place.height);
    pictureView_->setGeometry(QRect(QPoint(0, 0), size));
    resize(size);
    move(place.left, place.top);
    raise();
    QCoreApplication::processEvents();
    show();
    activateWindow();
    pressWatch_.start();
    return true;
}

void PopupWindow::loadPicture() {
    pictureView_->load(QUrl(QString::fromStdString(courseAddress_ + picturePage_)));
}

void PopupWindow::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // This event also comes when activation is lost; only gaining it reloads the page.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        QCoreApplication::processEvents();
        loadPicture();
    }
}

void PopupWindow::keyPressEvent(QKeyEvent*) {
    // Stopped first, so that a later tick cannot call endProgram_ a second time.
    pressWatch_.stop();
    endProgram_();
}

void PopupWindow::watchPress() {
    const auto state = pointer_.query();
    // A failed query counts as no press, and the next tick tries again.
    if (state && state->leftDown) {
        pressWatch_.stop();
        endProgram_();
    }
}

} // namespace halcyra
