#include "WindowSwitcher.h"

#include "HistoryWindow.h"
#include "IndexWindow.h"
#include "SearchWindow.h"
#include "ViewerWindow.h"

#include <QLabel>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSwitch, "halcyra.app.switch")

namespace halcyra {

WindowSwitcher::WindowSwitcher(ViewerWindow& viewer, Makers makers, std::function<void()> wait)
    : viewer_(viewer), makers_(std::move(makers)), wait_(std::move(wait)) {
    connect(&viewer, &ViewerWindow::windowAsked, this, &WindowSwitcher::openFromViewer);
    connect(&viewer, &ViewerWindow::windowPageCompleted, this, &WindowSwitcher::showForPage);
    connect(&viewer, &ViewerWindow::activated, this, [this] { keepOnlyShown(viewer_); });
}

WindowSwitcher::~WindowSwitcher() = default;

SearchWindow& WindowSwitcher::search() {
    if (!search_) {
        search_ = makers_.search();
        connectSecondary(*search_);
    }
    return *search_;
}

IndexWindow& WindowSwitcher::index() {
    if (!index_) {
        index_ = makers_.index();
        connectSecondary(*index_);
        connect(index_.get(), &IndexWindow::wordChosen, this, &WindowSwitcher::searchFromIndex);
    }
    return *index_;
}

HistoryWindow& WindowSwitcher::history() {
    if (!history_) {
        history_ = makers_.history();
        connectSecondary(*history_);
    }
    return *history_;
}

void WindowSwitcher::connectSecondary(SecondaryWindow& w) {
    connect(&w, &SecondaryWindow::otherWindowAsked, this,
            [this, &w](WindowKind to) { switchFrom(w, to); });
    connect(&w, &SecondaryWindow::contentsAsked, this, [this, &w] { contentsFrom(w); });
    connect(&w, &SecondaryWindow::backAsked, &viewer_, &ViewerWindow::goBack);
    connect(&w, &SecondaryWindow::returnAsked, this, [this, &w] { returnFrom(w); });
    connect(&w, &SecondaryWindow::pageAsked, this,
            [this, &w](const QString& address) { pageFrom(w, address); });
    connect(&w, &SecondaryWindow::printAsked, this,
            [this, &w](QLabel* helpOverlay) { viewer_.print(helpOverlay, &w); });
    connect(&w, &SecondaryWindow::activated, this, [this, &w] { keepOnlyShown(w); });
    connect(&w, &SecondaryWindow::quitConfirmed, this, &WindowSwitcher::quitConfirmed);
}

SecondaryWindow& WindowSwitcher::window(WindowKind kind) {
    switch (kind) {
    case WindowKind::Search:
        return search();
    case WindowKind::Index:
        return index();
    case WindowKind::History:
        break;
    }
    return history();
}

void WindowSwitcher::takeStateAndPlace(const QWidget& from, QWidget& to) {
    const Qt::WindowStates state = from.windowState();
    qCDebug(lcSwitch) << to.objectName() << "takes the state" << state << "of" << from.objectName()
                      << "over" << to.windowState();
    if (&to == &viewer_)
        viewer_.takeWindowState(state);
    else
        to.setWindowState(state);
    wait_();
    if (state == Qt::WindowNoState)
        to.move(from.pos());
}

bool WindowSwitcher::asOneSwitch(const std::function<void()>& steps) {
    if (switching_) {
        qCDebug(lcSwitch) << "a switch is waiting: the press is dropped";
        return false;
    }
    switching_ = true;
    steps();
    switching_ = false;
    return true;
}

// The page is asked for before the wait and shown after it: to the trainee the same order, with
// the page's load taken out of the time the switch takes.
void WindowSwitcher::openAfterWait(const std::string& address, const std::function<void()>& wait) {
    if (asOneSwitch([&] {
            viewer_.loadUnseen(address);
            wait();
        }))
        viewer_.showLoadedPage();
}

void WindowSwitcher::openFromViewer(WindowKind kind) {
    openAfterWait(viewer_.coursePageAddress(placeholderPage(kind)),
                  [&] { takeStateAndPlace(viewer_, window(kind)); });
}

void WindowSwitcher::switchFrom(SecondaryWindow& from, WindowKind to) {
    openAfterWait(viewer_.coursePageAddress(placeholderPage(to)), [&] {
        takeStateAndPlace(from, viewer_);
        takeStateAndPlace(from, window(to));
    });
}

// Unlike the viewer's own Contents, this one opens the contents page of every class, 8 to 11
// included, and never the alternative page.
void WindowSwitcher::contentsFrom(SecondaryWindow& from) {
    openAfterWait(viewer_.coursePageAddress(contentsPageForClass(viewer_.screenClass())),
                  [&] { takeStateAndPlace(from, viewer_); });
}

void WindowSwitcher::pageFrom(SecondaryWindow& from, const QString& address) {
    // A page opened from a search's result shows the words searched for.
    if (&from == search_.get())
        viewer_.markWordsOnNextPage(search_->searchedWords());
    openAfterWait(address.toStdString(), [&] {
        takeStateAndPlace(from, viewer_);
        from.hide();
    });
}

// Back to the page the window was opened from, as a switch: the viewer takes the window's state
// (a window manager may have let the hidden viewer's go) and shows that page again.
void WindowSwitcher::returnFrom(SecondaryWindow& from) {
    asOneSwitch([&] {
        takeStateAndPlace(from, viewer_);
        viewer_.returnToPageBefore();
        from.hide();
    });
}

// A word chosen in the keyword index is searched for in the search window, which the viewer then
// shows. The search tables are filled first if the search page was never opened in this run.
void WindowSwitcher::searchFromIndex(const QString& word) {
    openAfterWait(viewer_.coursePageAddress(placeholderPage(WindowKind::Search)), [&] {
        IndexWindow& chosenIn = index();
        takeStateAndPlace(chosenIn, viewer_);
        takeStateAndPlace(chosenIn, search());
        search().loadData();
        search().searchFor(word);
        chosenIn.hide();
    });
}

void WindowSwitcher::showForPage(WindowKind kind) {
    const int asked = viewer_.navigationsAsked();
    wait_();
    // Another page was asked for during the wait (the trainee moved on, or asked for this window
    // again): that page's handling decides what shows, this one does nothing more. (The web
    // engine completes no page while its completion handler waits.)
    if (viewer_.navigationsAsked() != asked)
        return;
    SecondaryWindow& w = window(kind);
    if (filledOnce_.insert(kind).second) {
        waitWindow_.showOver(viewer_);
        w.load();
    } else if (kind == WindowKind::History) {
        w.load(); // the history is read again at every visit
    } else {
        w.present();
    }
    waitWindow_.hide();
}

// Whichever window the user activates is the one on show; the others go.
void WindowSwitcher::keepOnlyShown(QWidget& active) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{history_.get(), index_.get(), search_.get(), &viewer_})
        if (w && w != &active)
            w->hide();
    active.show();
}

} // namespace halcyra
