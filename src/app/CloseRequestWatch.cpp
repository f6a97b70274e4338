#include "CloseRequestWatch.h"

#include <QCoreApplication>
#include <QEvent>

namespace halcyra {

CloseRequestWatch::CloseRequestWatch(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

// A close request comes from outside the program (spontaneous); a window closed by the program
// itself is not one.
bool CloseRequestWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || !event->spontaneous() || closing_)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow())
        return false;
    // Delivered here, through every other filter to the window, so that the quit question it
    // asks, and the answer, come while the watch names it; the window's answer to the request
    // (accepted or not) stays on the event for the toolkit.
    closing_ = window;
    QCoreApplication::sendEvent(watched, event);
    closing_ = nullptr;
    return true;
}

} // namespace halcyra
