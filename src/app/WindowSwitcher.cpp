#include "WindowSwitcher.h"

#include "HistoryWindow.h"
#include "IndexWindow.h"
#include "SearchWindow.h"
#include "ViewerWindow.h"

#include <QLabel>

namespace halcyra {

WindowSwitcher::WindowSwitcher(Windows windows, std::function<void()> wait)
    : windows_(windows), wait_(std::move(wait)) {
    ViewerWindow& viewer = windows_.viewer;
    connect(&viewer, &ViewerWindow::windowAsked, this, &WindowSwitcher::openFromViewer);
    connect(&viewer, &ViewerWindow::windowPageCompleted, this, &WindowSwitcher::showForPage);
    connect(&viewer, &ViewerWindow::activated, this, [this] { keepOnlyShown(windows_.viewer); });
    for (WindowKind k : {WindowKind::Search, WindowKind::Index, WindowKind::History})
        connectSecondary(window(k));
    connect(&windows_.index, &IndexWindow::wordChosen, this, &WindowSwitcher::searchFromIndex);
}

void WindowSwitcher::connectSecondary(SecondaryWindow& w) {
    connect(&w, &SecondaryWindow::otherWindowAsked, this,
            [this, &w](WindowKind to) { switchFrom(w, to); });
    connect(&w, &SecondaryWindow::contentsAsked, this, [this, &w] { contentsFrom(w); });
    connect(&w, &SecondaryWindow::backAsked, &windows_.viewer, &ViewerWindow::goBack);
    connect(&w, &SecondaryWindow::pageAsked, this,
            [this, &w](const QString& address) { pageFrom(w, address); });
    connect(&w, &SecondaryWindow::printAsked, this,
            [this, &w](QLabel* helpOverlay) { windows_.viewer.print(helpOverlay, &w); });
    connect(&w, &SecondaryWindow::activated, this, [this, &w] { keepOnlyShown(w); });
}

SecondaryWindow& WindowSwitcher::window(WindowKind kind) const {
    switch (kind) {
    case WindowKind::Search:
        return windows_.search;
    case WindowKind::Index:
        return windows_.index;
    case WindowKind::History:
        break;
    }
    return windows_.history;
}

void WindowSwitcher::takeStateAndPlace(const QWidget& from, QWidget& to) {
    to.setWindowState(from.windowState());
    wait_();
    if (to.windowState() == Qt::WindowNoState)
        to.move(from.pos());
}

void WindowSwitcher::openFromViewer(WindowKind kind) {
    takeStateAndPlace(windows_.viewer, window(kind));
    windows_.viewer.openCoursePage(placeholderPage(kind));
}

void WindowSwitcher::switchFrom(SecondaryWindow& from, WindowKind to) {
    takeStateAndPlace(from, windows_.viewer);
    takeStateAndPlace(from, window(to));
    windows_.viewer.openCoursePage(placeholderPage(to));
}

// Unlike the viewer's own Contents, this one opens the contents page of every class, 8 to 11
// included, and never the alternative page.
void WindowSwitcher::contentsFrom(SecondaryWindow& from) {
    ViewerWindow& viewer = windows_.viewer;
    takeStateAndPlace(from, viewer);
    if (from.windowState() == Qt::WindowNoState)
        viewer.move(from.pos());
    viewer.openCoursePage(contentsPageForClass(viewer.screenClass()));
}

void WindowSwitcher::pageFrom(SecondaryWindow& from, const QString& address) {
    takeStateAndPlace(from, windows_.viewer);
    windows_.viewer.navigate(address.toStdString());
    from.hide();
}

// A word chosen in the keyword index is searched for in the search window, which the viewer then
// shows. The search tables are filled first if the search page was never opened in this run.
void WindowSwitcher::searchFromIndex(const QString& word) {
    IndexWindow& index = windows_.index;
    takeStateAndPlace(index, windows_.viewer);
    takeStateAndPlace(index, windows_.search);
    windows_.search.loadData();
    windows_.search.searchFor(word);
    windows_.viewer.openCoursePage(placeholderPage(WindowKind::Search));
    index.hide();
}

void WindowSwitcher::showForPage(WindowKind kind) {
    const int asked = windows_.viewer.navigationsAsked();
    wait_();
    // Another page was asked for during the wait (the trainee moved on, or asked for this window
    // again): that page's handling decides what shows, this one does nothing more. (The web
    // engine completes no page while its completion handler waits.)
    if (windows_.viewer.navigationsAsked() != asked)
        return;
    SecondaryWindow& w = window(kind);
    if (filledOnce_.insert(kind).second) {
        waitWindow_.showOver(windows_.viewer);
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
    for (QWidget* w : std::initializer_list<QWidget*>{&windows_.history, &windows_.index,
                                                      &windows_.search, &windows_.viewer})
        if (w != &active)
            w->hide();
    active.show();
}

} // namespace halcyra
