/*
 * Paints a framed button and shows it as a frameless window that stays on top. The raised picture
 * is the window's background; the pressed one is a child label, shown or hidden over it. One event
 * filter catches mouse presses and releases on both and passes them to pressed() and released(),
 * which talk to the channels and tell the owner by signal when the window should go or the course
 * should end.
 */
#include "FloatingWindow.h"

#include "PlacedBox.h"
#include "TaskBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace halcyra {

QImage drawReturnButton(bool pressed) {
    const QSize size = pressed ? QSize(182, 69) : QSize(178, 65);
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Four pixels are left for the frame on each side: 178 x 65 gives a face of 170 x 57, and 182
    // x 69 one of 174 x 61.
    const QRect face = QRect(QPoint(0, 0), size).adjusted(4, 4, -4, -4);
    // the raised grey frame (sunken when pressed)
    const QColor light(240, 240, 240), dark(96, 96, 96);
    // The top and left edges take one shade and the bottom and right edges the other; swapping the
    // two is what makes the frame look sunken.
    p.setPen(QPen(pressed ? dark : light, 3));
    p.drawLine(1, 1, size.width() - 2, 1);
    p.drawLine(1, 1, 1, size.height() - 2);
    p.setPen(QPen(pressed ? light : dark, 3));
    p.drawLine(1, size.height() - 2, size.width() - 2, size.height() - 2);
    p.drawLine(size.width() - 2, 1, size.width() - 2, size.height() - 2);
    p.fillRect(face, pressed ? QColor(18, 52, 110) : QColor(31, 86, 170));
    // the disc
    const QPoint centre(face.left() + 24, face.center().y());
    p.setPen(QPen(QColor(220, 220, 220), 2));
    p.setBrush(QColor(150, 170, 190));
    p.drawEllipse(centre, 16, 16);
    p.setBrush(face.isValid() ? (pressed ? QColor(18, 52, 110) : QColor(31, 86, 170)) : Qt::blue);
    p.drawEllipse(centre, 4, 4);
    // the lettering
    QFont font("Sans Serif", 10, QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    // The disc ends 40 pixels into the face (24 + 16), so text starting at 44 clears it, and the
    // width less 46 leaves 2 pixels at the right.
    p.drawText(QRect(face.left() + 44, face.top(), face.width() - 46, face.height()),
               Qt::AlignCenter | Qt::TextWordWrap, "RETURN\nTO TEXT");
    p.end();
    return image;
}

FloatingWindow::FloatingWindow(Channels& channels, WindowActivator& activator, MessageBoxes& boxes,
                               const ScreenRect& monitor)
    // A window of its own rather than a tool window: some desktops (KWin) hide an application's
    // tool windows while another application is active, which is when this one is wanted. It
    // takes clicks, never the focus.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      channels_(channels), activator_(activator), boxes_(boxes) {
    setObjectName("withfile");
    setAccessibleName("Return to text");
    setWindowTitle("Return to text");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QPixmap::fromImage(drawReturnButton(false)));
    setPalette(pal);

    pressedLook_ = new QLabel(this);
    pressedLook_->setObjectName("picKev29");
    pressedLook_->setPixmap(QPixmap::fromImage(drawReturnButton(true)));
    // Larger than the window and shifted, so it is clipped: the window shows the picture's columns
    // 3 to 180, and its own top three rows keep the raised look.
    pressedLook_->setGeometry(-3, 3, 182, 69);
    pressedLook_->hide();
    pressedLook_->installEventFilter(this);
    installEventFilter(this);

    // The offset is to the window's left edge: with the monitor's right at 1920 it spans 1598 to
    // 1776.
    setGeometry(monitor.right - 322, monitor.top, 178, 65);
    keepOutOfTaskBar(*this);
    show();
    raise();
}

bool FloatingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // A press passes all the buttons held down, a release only the one let go. A left press
        // while the right button is held therefore matches neither case in pressed().
        pressed(static_cast<QMouseEvent*>(event)->buttons(), watched == pressedLook_);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        released(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FloatingWindow::pressed(Qt::MouseButtons buttons, bool onPressedLook) {
    if (buttons == Qt::LeftButton) {
        pressedLook_->show();
    } else if (buttons == Qt::RightButton) {
        // Members are still used once the box returns, so the owner must not destroy the window
        // while isAsking() is true.
        asking_ = true;
        const int answer = showPlacedBox(
            boxes_, "Are you sure you want to quit?", mb::YesNo | mb::Question | mb::SetForeground,
            "Halcyra", {.owner = this, .x = BoxAxis::at(-150), .y = BoxAxis::at(80)});
        asking_ = false;
        if (answer == mb::Yes) {
            // Raised before the signal, so whoever handles it already finds the flags set.
            channels_.raiseEndFlags();
            emit quitConfirmed(onPressedLook);
        } else {
            pressedLook_->hide();
        }
    }
}

void FloatingWindow::released(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    activator_.activateByTitle("Halcyra");
    // The pressed look goes whether or not a window titled "Halcyra" was found.
    pressedLook_->hide();
    // The name is cleared after the window goes, so the next watch does not bring it back.
    Channels& channels = channels_;
    // A receiver may destroy this window here, so no member may be touched afterwards; that is why
    // the channels are reached through a local reference.
    emit unloadWanted();
    channels.clearExerciseName();
}

} // namespace halcyra
