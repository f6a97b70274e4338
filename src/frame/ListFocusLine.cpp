#include "ListFocusLine.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QTimer>

namespace halcyra {

ListFocusLine::ListFocusLine(QAbstractItemView* list) : QObject(list), list_(list) {
    list->installEventFilter(this);
}

bool ListFocusLine::eventFilter(QObject* watched, QEvent* event) {
    // After the list's own handling, which makes the first line the current one when none is.
    if (watched == list_ && event->type() == QEvent::FocusIn && QAccessible::isActive())
        QTimer::singleShot(0, this, &ListFocusLine::sayCurrentLine);
    return false;
}

void ListFocusLine::sayCurrentLine() {
    const QModelIndex current = list_->currentIndex();
    if (!list_->hasFocus() || !current.isValid())
        return;
    // As the list itself says a line the focus moves to: by its row among the list's children.
    QAccessibleEvent focus(list_, QAccessible::Focus);
    focus.setChild(current.row());
    QAccessible::updateAccessibility(&focus);
}

} // namespace halcyra
