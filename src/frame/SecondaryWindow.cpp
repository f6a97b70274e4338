/*
 * Builds a window from a toolbar, a list and a help overlay, and routes its clicks and keys. Most
 * toolbar buttons hide the help and emit a signal, leaving the work to whoever is connected, while
 * keys pass through handleKey before the focused control sees them. A request to close does not
 * close the window: it ends in askToQuit, which emits quitConfirmed once the trainee agrees. The
 * list takes its size from the window at each resize.
 */
#include "SecondaryWindow.h"

#include "CourseWindowSteps.h"
#include "FileExists.h"
#include "FrameKeys.h"
#include "HelpOverlay.h"
#include "KeyPreview.h"
#include "ListFocusLine.h"

#include "Twips.h"
#include "TwipsRect.h"
#include <vector>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>

namespace halcyra {

SecondaryWindow::SecondaryWindow(const SecondaryLook& look, FrameServices& services)
    : services_(services), look_(look) {
    setObjectName(look.objectName);
    setWindowTitle(look.caption);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    // This is the place and size the window returns to when it leaves the maximised state set at
    // the end of the constructor.
    setGeometry(twipsRect(kWindowLeftTwips, kWindowTopTwips, 14520, 11115));

    toolbar_ = std::make_unique<ToolbarRow>(this, toolbarWith(look.otherWindow));
    connectToolbar();

    lines_ = new QStringListModel(this);
    list_ = new QListView(this);
    list_->setObjectName("lbResults");
    list_->setAccessibleName(look.listName);
    list_->setModel(lines_);
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(list_, &QListView::doubleClicked, this, [this] { listAction(); });
    list_->setGeometry(twipsRect(look.listTwips));
    new ListFocusLine(list_);

    // Created after the toolbar and the list, so it stacks above them. A control added later lies
    // above it until raiseHelp or the next showing by toggle.
    helpOverlay_ = new HelpOverlay(this, QRect(600, 720, 12135, 9735));

    new KeyPreview(this, [this](QKeyEvent* e) { return handleKey(e); });
    orderTabs({});
    setWindowState(Qt::WindowMaximized);
}

SecondaryWindow::~SecondaryWindow() = default;

void SecondaryWindow::connectToolbar() {
    using P = ToolbarPosition;
    const ToolbarRow& t = *toolbar_;
    t.onClick(P::Contents, this, [this] {
        hideHelp();
        emit contentsAsked();
    });
    // Print leaves the help overlay as it is: the overlay decides what prints.
    t.onClick(P::Print, this, [this] { emit printAsked(helpOverlay_); });
    t.onClick(P::OtherWindow, this, [this] {
        hideHelp();
        emit otherWindowAsked(look_.otherKind);
    });
    for (P back : {P::Back, P::Previous, P::Next})
        t.onClick(back, this, [this] {
            hideHelp();
            emit backAsked();
        });
    t.onClick(P::History, this, [this] { historyPressed(); });
    t.onClick(P::Calc, this, [this] {
        hideHelp();
        startCalculator(services_, this);
    });
    t.onClick(P::Help, this, [this] { toggleHelp(); });
    t.onClick(P::Section, this, [this] { toggleHelp(); });
}

void SecondaryWindow::toggleHelp() {
    helpOverlay_->toggle();
}
void SecondaryWindow::hideHelp() {
    helpOverlay_->hide();
}
void SecondaryWindow::raiseHelp() {
    helpOverlay_->raise();
}

// Links neighbours pair by pair: the window's own controls, then the list, then the toolbar
// buttons. With one word box the chain is box, list, first button. The constructor calls it with
// no controls, so a window that adds some has to call it again.
void SecondaryWindow::orderTabs(std::initializer_list<QWidget*> ownControls) {
    std::vector<QWidget*> order(ownControls);
    order.push_back(list_);
    // The cast relies on the toolbar positions being numbered from 0 without gaps.
    for (std::size_t i = 0; i < kToolbarButtons; ++i)
        order.push_back(toolbar_->button(static_cast<ToolbarPosition>(i)));
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void SecondaryWindow::present() {
    show();
    raise();
    activateWindow();
}

bool SecondaryWindow::fileExists(const std::string& path) {
    return halcyra::fileExists(path, services_.boxes, services_.endProgram);
}

int SecondaryWindow::selectedRow() const {
    // The line with the focus: Tab into the list makes the first line current without selecting
    // it, and Return there opens it.
    if (const QModelIndex current = list_->currentIndex(); current.isValid())
        return current.row();
    // With no current line the first selected one counts; -1 means there is neither, so check the
    // result before using it as a row.
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// An empty result means the file test failed and read was not called. Otherwise the outcome is
// passed on; only Limit is reported here, with the caller's message, and the rest is the caller's
// to handle.
std::optional<ReadOutcome>
SecondaryWindow::readDataFile(const std::string& path, const char* limitMessage,
                              const std::function<ReadOutcome(std::istream&)>& read) {
    if (!fileExists(path))
        return std::nullopt;
    const ReadOutcome outcome = halcyra::readDataFile(path, read);
    if (outcome == ReadOutcome::Limit)
        services_.boxes.show(limitMessage, mb::OkOnly, kAppTitle);
    return outcome;
}

void SecondaryWindow::askToQuit() {
    if (traineeConfirmsQuit(services_.boxes, this))
        emit quitConfirmed();
}

// Returns true to keep the key from the focused control. Whether the help was visible must be
// noted before hideHelp, since every key pressed hides it: with the help open, the first Escape
// only closes it and a second one reaches escapePressed.
bool SecondaryWindow::handleKey(QKeyEvent* event) {
    const bool helpWasShown = helpOverlay_->isVisible();
    hideHelp();
    const int key = virtualKeyOf(event->key());
    if (toolbar_->takeAltKey(key, event->modifiers() & Qt::AltModifier, [this] { askToQuit(); }))
        return true;
    // Taken: left to the list, it would come back to the window, hidden by then and without the
    // focus, as if it were a key of its own, and open the page a second time.
    if (key == vk::Enter && enterActsOnList()) {
        listAction();
        return true;
    }
    // Escape is swallowed everywhere; when it has not just closed the help, it leaves the window.
    if (key == vk::Escape && !helpWasShown)
        escapePressed();
    return key == vk::Escape;
}

QWidget* SecondaryWindow::typingTarget() const {
    return list_;
}

// The focus is set at each showing, not just the first, so a window hidden and shown again is
// ready for typing.
void SecondaryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    typingTarget()->setFocus();
}

void SecondaryWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only the gain is
    // passed on.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit activated();
}

void SecondaryWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    bringBackOnScreen(*this);
    const ListAreaLayout l = listAreaLayout(width(), height(), twipsToPixels(1335));
    // Only the size changes here; the list keeps the corner set in the constructor. layoutListArea
    // then gets the same measures for the rest of the area.
    list_->resize(l.listWidth, l.listHeight);
    layoutListArea(l);
}

void SecondaryWindow::closeEvent(QCloseEvent* event) {
    // Ignored before the question, so the window stays open whatever the answer; after a yes, the
    // receiver of quitConfirmed has to act.
    event->ignore();
    askToQuit();
}

QFont SecondaryWindow::listAreaFont() const {
    QFont f = font();
    f.setPointSizeF(9.75);
    return f;
}

// The window owns the label as its parent, so the caller must not delete it.
QLabel* SecondaryWindow::addLabel(const char* text, const char* objectName, const QRect& twips) {
    auto* label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setFont(listAreaFont());
    label->setGeometry(twipsRect(twips));
    return label;
}

// Adds an s for every count but 1, so zero is plural too: "page" gives "1 page", "0 pages" and "2
// pages". The noun must form its plural that way.
QString SecondaryWindow::foundText(std::size_t count, const char* thing) {
    return QString("Found:  %1 %2%3").arg(count).arg(thing).arg(count == 1 ? "" : "s");
}

QLineEdit* SecondaryWindow::addWordBox(const char* accessibleName, const QRect& twips) {
    auto* box = new QLineEdit(this);
    box->setObjectName("txtInput");
    box->setAccessibleName(accessibleName);
    box->setFont(listAreaFont());
    box->setGeometry(twipsRect(twips));
    return box;
}

} // namespace halcyra
