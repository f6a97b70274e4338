/*
 * Gives the search, index and history windows their common frame: toolbar, list, help overlay,
 * keys and the way to quit. The kind passed to the constructor decides the names, the third and
 * seventh buttons and the list's place, while subclasses supply the list action, the typing target
 * and extra layout. Moving to another window copies this one's state and position over and then
 * navigates to a page. Whichever window becomes active hides the viewer and its siblings. Closing
 * goes through the same question as Alt+Q.
 */
#include "SecondaryWindow.h"

#include "FileThere.h"
#include "FrameWidgets.h"
#include "HistoryLog.h"
#include "KeyPreview.h"
#include "LineListModel.h"
#include "PositionedMsgBox.h"
#include "StartStyleWatch.h"
#include "Toolbar.h"
#include "Twips.h"
#include "WaitOneSecond.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <cstdio>

namespace halcyra {
namespace {

struct WindowNames {
    const char* objectName;
    const char* caption;
    const char* listName;
};

WindowNames namesOf(WindowKind k) {
    switch (k) {
    case WindowKind::Search: return {"frmSearch", "Halcyra - Search", "Search results"};
    case WindowKind::Index: return {"frmIndex", "Halcyra - Index", "Index words"};
    case WindowKind::History: break;
    }
    return {"frmHist", "Halcyra - History", "Visited pages"};
}

} // namespace

SecondaryWindow::SecondaryWindow(WindowKind kind, SecondaryContext& context)
    : ctx_(context), kind_(kind) {
    const WindowNames names = namesOf(kind);
    setObjectName(names.objectName);
    setWindowTitle(names.caption);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setGeometry(twipsToPixels(1560), twipsToPixels(1950), twipsToPixels(14520), twipsToPixels(11115));

    // kind_ is already set here, and buildToolbar() needs it to choose the third button. The
    // overlay does not exist yet, but the handlers read picHelp_ only when they run.
    buildToolbar();

    lines_ = new LineListModel(this);
    lbResults_ = new QListView(this);
    lbResults_->setObjectName("lbResults");
    lbResults_->setAccessibleName(names.listName);
    lbResults_->setModel(lines_);
    lbResults_->setUniformItemSizes(true);
    lbResults_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(lbResults_, &QListView::doubleClicked, this, [this] { listAction(); });
    // The other kinds start the list lower, which leaves room above it for a text box and labels.
    // resizeEvent() later changes the list's size but not this position.
    if (kind == WindowKind::History)
        lbResults_->setGeometry(twipsToPixels(360), twipsToPixels(480), twipsToPixels(10215), twipsToPixels(3570));
    else
        lbResults_->setGeometry(twipsToPixels(360), twipsToPixels(1680), twipsToPixels(10215), twipsToPixels(2400));

    // Made after the buttons and the list, so that it covers them when shown.
    picHelp_ = buildHelpOverlay(this, QRect(600, 720, 12135, 9735));

    new KeyPreview(this, [this](QKeyEvent* e) { return onKey(e); });
    setWindowState(Qt::WindowMaximized);
}

SecondaryWindow::~SecondaryWindow() = default;

void SecondaryWindow::buildToolbar() {
    ToolbarButtons specs = viewerToolbar();
    specs[2] = kind_ == WindowKind::Search ? ToolbarButton{"cmdIndex", "&Index"}
                                           : ToolbarButton{"cmdSearch", "&Search"};
    // Qualified because the member function of the same name hides the free one.
    buttons_ = halcyra::buildToolbar(this, specs);
    connect(buttons_[0], &QPushButton::clicked, this, &SecondaryWindow::contents);
    connect(buttons_[1], &QPushButton::clicked, this, [this] { ctx_.print(picHelp_, this); });
    connect(buttons_[2], &QPushButton::clicked, this, [this] {
        if (kind_ == WindowKind::Search)
            switchTo(WindowKind::Index, "index.zr");
        else
            switchTo(WindowKind::Search, "search.zr");
    });
    // Three buttons share back(); onKey() clicks the last two of them for Alt+comma and Alt+full
    // stop.
    for (int i : {3, 4, 5})
        connect(buttons_[static_cast<std::size_t>(i)], &QPushButton::clicked, this, &SecondaryWindow::back);
    // In the history window this button would lead to the window itself, so there it toggles the
    // help.
    connect(buttons_[6], &QPushButton::clicked, this, [this] {
        if (kind_ == WindowKind::History)
            toggleHelp();
        else
            switchTo(WindowKind::History, "hist.zr");
    });
    connect(buttons_[7], &QPushButton::clicked, this, &SecondaryWindow::calc);
    connect(buttons_[8], &QPushButton::clicked, this, &SecondaryWindow::toggleHelp);
    connect(buttons_[9], &QPushButton::clicked, this, &SecondaryWindow::toggleHelp);
}

// Gives another window this one's state and, if that leaves it in the normal state, its position
// too. The state is read back after the wait, because a window system may apply it late or not at
// all.
void SecondaryWindow::takeMyStateAndPlace(QWidget* other) const {
    other->setWindowState(windowState());
    WaitOneSecond();
    if (other->windowState() == Qt::WindowNoState)
        other->move(pos());
}

// The viewer and the target both take over this window's state before the page is opened, so a
// switch waits twice. The page name is appended to fileLocn with nothing between.
void SecondaryWindow::switchTo(WindowKind target, const char* page) {
    picHelp_->hide();
    takeMyStateAndPlace(ctx_.viewer);
    takeMyStateAndPlace(ctx_.window(target));
    ctx_.navigate(ctx_.fileLocn + page);
}

void SecondaryWindow::contents() {
    picHelp_->hide();
    takeMyStateAndPlace(ctx_.viewer);
    // Here this window's own state decides, whereas takeMyStateAndPlace() goes by the viewer's.
    if (windowState() == Qt::WindowNoState)
        ctx_.viewer->move(pos());
    // Unlike the viewer's own Contents, the classes 8 to 11 get their own pages here.
    ctx_.navigate(ctx_.fileLocn + contentsPageForClass(ctx_.screenSize()));
}

void SecondaryWindow::back() {
    picHelp_->hide();
    ctx_.goBack();
}

void SecondaryWindow::calc() {
    picHelp_->hide();
    // A failed start gives no process id, and then there is nothing to style.
    if (auto process = ctx_.starter->start(ctx_.calculator, {}, WindowStyle::MaximizedWithFocus))
        styleWhenShown(*ctx_.activator, *process, WindowStyle::MaximizedWithFocus, this);
}

void SecondaryWindow::toggleHelp() { toggleOverlay(picHelp_); }

// Showing comes first, as a hidden window cannot be activated. The activation then reaches
// changeEvent(), which hides the other windows.
void SecondaryWindow::present() {
    show();
    raise();
    activateWindow();
}

// State and position are copied while this window is still shown; hiding it comes last.
void SecondaryWindow::openInViewer(const std::string& address) {
    takeMyStateAndPlace(ctx_.viewer);
    ctx_.navigate(address);
    hide();
}

bool SecondaryWindow::FileThere(const std::string& path) {
    return halcyra::FileThere(path, *ctx_.boxes, ctx_.endZR);
}

// Gives -1 when nothing is selected, so callers must check before using it as an index.
int SecondaryWindow::selectedRow() const {
    const QModelIndexList selected = lbResults_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// An empty result means that FileThere() said no and nothing was read. Limit is reported to the
// user and still returned, so the caller can decide how to go on; other outcomes come back without
// a message from here.
std::optional<ReadOutcome> SecondaryWindow::readDataFile(
    const std::string& path, const char* limitMessage, const std::function<ReadOutcome(std::istream&)>& read) {
    if (!FileThere(path))
        return std::nullopt;
    const ReadOutcome outcome = halcyra::readDataFile(path, read);
    if (outcome == ReadOutcome::Limit)
        ctx_.boxes->show(limitMessage, mb::OkOnly, kAppTitle);
    return outcome;
}

// The answer No leaves everything as it was. Otherwise the history log is removed if it is there,
// and endZR() comes last.
void SecondaryWindow::Quit() {
    const int answer = PositionedMsgBox(*ctx_.boxes, "Do you want to quit?",
                                        mb::YesNo | mb::Question | mb::SetForeground, "Quit Halcyra?",
                                        this, false, BoxAxis::at(100), BoxAxis::at(80));
    if (answer == mb::No)
        return;
    const std::string log = ctx_.billDir + kHistoryFileName;
    if (FileThere(log))
        std::remove(log.c_str());
    ctx_.endZR();
}

// The help is hidden before the key is looked at. The result tells whether the key is used up:
// true for the Alt shortcuts and Escape, false for the rest, even an Enter that ran listAction().
// For Alt+comma, virtualKeyOf() gives 188, buttons_[4] is clicked and back() runs.
bool SecondaryWindow::onKey(QKeyEvent* event) {
    picHelp_->hide();
    int key = virtualKeyOf(event->key());
    if (event->modifiers() & Qt::AltModifier) {
        if (key == vk::Q) {
            Quit();
            return true;
        }
        if (key == vk::Comma) {
            buttons_[4]->click();
            return true;
        }
        if (key == vk::FullStop) {
            buttons_[5]->click();
            return true;
        }
    }
    // The search window is left out, as Enter there also has to start a search from the text box.
    if (kind_ != WindowKind::Search && key == vk::Enter)
        listAction();
    // Escape is swallowed everywhere; it has hidden the overlay above.
    return key == vk::Escape;
}

void SecondaryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Set on each showing, so that typing can start at once.
    typingTarget()->setFocus();
}

void SecondaryWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // This event also comes when the window loses activation, hence the second test. The loop
    // skips the window's own kind so that it does not hide itself.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        ctx_.viewer->hide();
        for (WindowKind k : {WindowKind::Search, WindowKind::Index, WindowKind::History})
            if (k != kind_)
                ctx_.window(k)->hide();
        show();
    }
}

void SecondaryWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A maximised window may have a negative left edge, so only one in the normal state is moved
    // back.
    if (windowState() == Qt::WindowNoState && x() < 0)
        move(twipsToPixels(1500), twipsToPixels(1500));
    // Only the search window has a button beside its text box that needs room.
    const int buttonWidth = kind_ == WindowKind::Search ? twipsToPixels(1335) : 0;
    const ListAreaLayout l = listAreaLayout(kind_, width(), height(), buttonWidth);
    lbResults_->resize(l.listWidth, l.listHeight);
    layoutExtras(l);
}

void SecondaryWindow::closeEvent(QCloseEvent* event) {
    // The event is refused first, so that answering No in Quit() leaves the window open.
    event->ignore();
    Quit();
}

} // namespace halcyra
