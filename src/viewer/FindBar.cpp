/*
 * The searches run on whatever page the view holds, and the answers come back later through the
 * page's findTextFinished signal, which fills in the count. Typing, the buttons and Return lead to
 * find(); open(), followPage() and a finished load repeat the search when words are already in the
 * box. followPage() has to be called whenever the view gets another page object, or the count
 * would go on listening to the old one.
 */
#include "FindBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace halcyra {

FindBar::FindBar(QWidget* window, QWebEngineView* page)
    : QWidget(window), page_(page), box_(new QLineEdit(this)), count_(new QLabel(this)) {
    setObjectName("findBar");
    setAccessibleName("Find in page");
    // The bar lies over the page, so it has to paint a background of its own.
    setAutoFillBackground(true);
    auto* label = new QLabel("Find:", this);
    label->setBuddy(box_);
    box_->setAccessibleName("Words to find");
    box_->setClearButtonEnabled(true);
    auto* previous = new QPushButton("Previous", this);
    previous->setAccessibleDescription("The match before (Shift+Return)");
    auto* next = new QPushButton("Next", this);
    next->setAccessibleDescription("The next match (Return)");
    auto* close = new QPushButton("Close", this);
    close->setAccessibleDescription("Close the find bar (Escape)");
    count_->setAccessibleName("Matches");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(label);
    row->addWidget(box_, 1);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(count_);
    row->addWidget(close);
    connect(box_, &QLineEdit::textChanged, this, [this] { find(false); });
    connect(previous, &QPushButton::clicked, this, [this] { find(true); });
    connect(next, &QPushButton::clicked, this, [this] { find(false); });
    connect(close, &QPushButton::clicked, this, &FindBar::close);
    followPage();
    // Return is caught here before the line edit handles it.
    box_->installEventFilter(this);
    hide();
}

// The page in the view: the one first made, then each prepared page put in its place. A page put
// in its place is a page turn all the same.
void FindBar::followPage() {
    // Null on the constructor's call, when there is nothing to untie. The two disconnects match
    // the two receivers used below, the bar and the count label.
    if (followed_) {
        disconnect(followed_, nullptr, this, nullptr);
        disconnect(followed_, nullptr, count_, nullptr);
        count_->clear();
        // find() asks the view for its page, which is the new one already, though followed_ still
        // names the old.
        if (isVisible() && !box_->text().isEmpty())
            find(false);
    }
    followed_ = page_->page();
    connect(followed_, &QWebEnginePage::findTextFinished, this,
            [this](const QWebEngineFindTextResult& r) {
                // The box is asked, not the result: an answer may arrive after the words were
                // deleted, and an empty search must not read "No matches".
                if (box_->text().isEmpty())
                    count_->clear();
                else if (r.numberOfMatches() == 0)
                    count_->setText("No matches");
                else
                    count_->setText(
                        QString("%1 of %2").arg(r.activeMatch()).arg(r.numberOfMatches()));
            });
    // A page turn: the count of the page before means nothing on the new one, and its marks are
    // gone. The find is done again on the new page while the bar is open.
    connect(followed_, &QWebEnginePage::loadStarted, count_, &QLabel::clear);
    connect(followed_, &QWebEnginePage::loadFinished, this, [this] {
        if (isVisible() && !box_->text().isEmpty())
            find(false);
    });
}

void FindBar::open() {
    place();
    show();
    raise();
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
    // close() keeps the words but removes their marks, so they are looked for again.
    if (!box_->text().isEmpty())
        find(false);
}

// Hides QWidget::close(), which is not virtual: called through a QWidget pointer, Qt's own would
// run and leave the marks and the count.
void FindBar::close() {
    hide();
    page_->page()->findText(QString()); // the marks on the page go too
    count_->clear();
    page_->setFocus(Qt::OtherFocusReason);
}

bool FindBar::hasKeys() const {
    return isVisible() && isAncestorOf(QApplication::focusWidget());
}

// No layout holds the bar, so this is needed after each resize. In a window 800 high, a bar 36
// high starts at 764.
void FindBar::place() {
    const int h = sizeHint().height();
    setGeometry(0, parentWidget()->height() - h, parentWidget()->width(), h);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            find(key->modifiers() & Qt::ShiftModifier);
            // The key is used up here, so the line edit does not get it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::find(bool backwards) {
    page_->page()->findText(box_->text(),
                            backwards ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

} // namespace halcyra
