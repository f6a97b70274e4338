#include "PopupWindow.h"

#include "Twips.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWebEngineView>

namespace halcyra {

PopupWindow::PopupWindow(std::string fileLocn, Pointer& pointer, std::function<void()> endZR)
    : QFrame(nullptr, Qt::Window | Qt::FramelessWindowHint), fileLocn_(std::move(fileLocn)),
      pointer_(pointer), endZR_(std::move(endZR)) {
    setObjectName("frmPopup");
    setAccessibleName("Picture");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    Web2_ = new QWebEngineView(this);
    Web2_->setObjectName("Web2");
    TimerPop_.setObjectName("TimerPop");
    TimerPop_.setInterval(50);
    connect(&TimerPop_, &QTimer::timeout, this, &PopupWindow::TimerPopTick);
}

bool PopupWindow::ShowPopup(const std::string& commandLine) {
    const auto request = parsePopupRequest(commandLine);
    if (!request)
        return false;
    PopFile_ = request->PopFile;
    navigate();
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1024, 768);
    const auto at = pointer_.query().value_or(PointerState{});
    const PopupPlace place = placePopup(*request, at.x, at.y, pixelsToTwips(screen.width()),
                                        pixelsToTwips(screen.height()), kTwipsPerPixel);
    const QSize size(twipsToPixels(place.width), twipsToPixels(place.height));
    Web2_->setGeometry(QRect(QPoint(0, 0), size));
    resize(size);
    move(twipsToPixels(place.left), twipsToPixels(place.top));
    raise();
    QCoreApplication::processEvents();
    show();
    activateWindow();
    TimerPop_.start();
    return true;
}

void PopupWindow::navigate() {
    Web2_->load(QUrl(QString::fromStdString(fileLocn_ + PopFile_)));
}

void PopupWindow::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        QCoreApplication::processEvents();
        navigate();
    }
}

void PopupWindow::keyPressEvent(QKeyEvent*) {
    TimerPop_.stop();
    endZR_();
}

void PopupWindow::TimerPopTick() {
    const auto state = pointer_.query();
    if (state && state->leftDown) {
        TimerPop_.stop();
        endZR_();
    }
}

} // namespace halcyra
