#pragma once

#include "SecondaryLayout.h"
#include "WaitWindow.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <string>

class QWidget;

namespace halcyra {

class HistoryWindow;
class IndexWindow;
class SearchWindow;
class SecondaryWindow;
class ViewerWindow;

// The course's four windows, of which one is on show at a time. A switch hands the window state
// (and, in the normal state, the place) from one window to the next, waits a second for it to
// settle, and has the viewer's browser open the page behind the next window; when that page has
// loaded, the switcher shows the window (after a second wait). The page's load runs during the
// first wait, unseen, and the page shows when the wait is over. The windows only ask, by their
// signals; they never call one another. The secondary windows are made when they are first needed.
class WindowSwitcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowSwitcher)

public:
    // How the secondary windows are made.
    struct Makers {
        std::function<std::unique_ptr<SearchWindow>()> search;
        std::function<std::unique_ptr<IndexWindow>()> index;
        std::function<std::unique_ptr<HistoryWindow>()> history;
    };
    // `wait` is the one-second wait of every switch; events keep being handled while it lasts.
    WindowSwitcher(ViewerWindow& viewer, Makers makers, std::function<void()> wait);
    ~WindowSwitcher() override;

    SearchWindow& search();
    IndexWindow& index();
    HistoryWindow& history();

signals:
    // A secondary window's quit question was answered Yes.
    void quitConfirmed();

private:
    SecondaryWindow& window(WindowKind kind);
    // `to` takes `from`'s state, the switch waits, and in the normal state `to` takes its place.
    void takeStateAndPlace(const QWidget& from, QWidget& to);
    // Runs the steps of a switch, unless a switch is waiting already: a press during its wait would
    // start a second switch inside the first, and the first would then finish over the second.
    // The press is dropped, as a press is while a page is on its way.
    // False when the press was dropped.
    bool asOneSwitch(const std::function<void()>& steps);
    // A switch that ends on a page: the page at address is loaded during the switch's wait and
    // shown when it is over.
    void openAfterWait(const std::string& address, const std::function<void()>& wait);
    void openFromViewer(WindowKind kind);
    void switchFrom(SecondaryWindow& from, WindowKind to);
    void contentsFrom(SecondaryWindow& from);
    void pageFrom(SecondaryWindow& from, const QString& address);
    void returnFrom(SecondaryWindow& from);
    void searchFromIndex(const QString& word);
    // The page behind a window has loaded: the window is shown (filled from its files the first
    // time in a run, under "One moment please...").
    void showForPage(WindowKind kind);
    void keepOnlyShown(QWidget& active);
    void connectSecondary(SecondaryWindow& w);

    ViewerWindow& viewer_;
    Makers makers_;
    std::unique_ptr<SearchWindow> search_;
    std::unique_ptr<IndexWindow> index_;
    std::unique_ptr<HistoryWindow> history_;
    std::function<void()> wait_;
    WaitWindow waitWindow_;
    std::set<WindowKind> filledOnce_;
    bool switching_ = false;
};

} // namespace halcyra
