#include "PopupWindow.h"

#include "Twips.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWebEngineView>

namespace halcyra {

PopupWindow::PopupWindow(std::string courseAddress, Pointer& pointer,
                         std::function<void()> endProgram)
    : QFrame(nullptr, Qt::Window | Qt::FramelessWindowHint),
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
    if (!request)
        return false;
    picturePage_ = request->picturePage;
    loadPicture();
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->geometry()
                             : QRect(0, 0, 1024, 768);
    const auto at = pointer_.query().value_or(PointerState{});
    const PopupPlace place = placePopup(*request, at.x, at.y, pixelsToTwips(screen.width()),
                                        pixelsToTwips(screen.height()), kTwipsPerPixel);
    const QSize size(twipsToPixels(place.width), twipsToPixels(place.height));
    pictureView_->setGeometry(QRect(QPoint(0, 0), size));
    resize(size);
    move(twipsToPixels(place.left), twipsToPixels(place.top));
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        QCoreApplication::processEvents();
        loadPicture();
    }
}

void PopupWindow::keyPressEvent(QKeyEvent*) {
    pressWatch_.stop();
    endProgram_();
}

void PopupWindow::watchPress() {
    const auto state = pointer_.query();
    if (state && state->leftDown) {
        pressWatch_.stop();
        endProgram_();
    }
}

} // namespace halcyra
