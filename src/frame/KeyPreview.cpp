#include "KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace halcyra {

KeyPreview::KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key goes first to the focus widget (or to the window when nothing in it has the focus)
    // and may then travel up to the parents; it is handled on its first delivery only.
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    const bool firstDelivery = focus ? widget == focus : widget == window_;
    if (!widget || widget->window() != window_ || !firstDelivery)
        return false;
    return handler_(static_cast<QKeyEvent*>(event));
}

} // namespace halcyra
