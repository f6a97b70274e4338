#pragma once

#include "FrameServices.h"
#include "LoadWatch.h"
#include "MediaPlayback.h"
#include "NotesList.h"
#include "PageExtras.h"
#include "PageLinks.h"
#include "ScreenClass.h"
#include "ScreenMetrics.h"
#include "SecondaryLayout.h"
#include "ToolbarRow.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWebEngineLoadingInfo>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QWebEnginePage;
class QWebEngineView;

namespace halcyra {

class ContinueBar;
class HelpOverlay;
class NextPage;
class PageNotes;
class PagePrinter;
class ReadingState;
class ViewerShowing;

struct ViewerDeps {
    std::string courseAddress;
    std::string userDataDir; // holds the history log
    std::string programPath; // the program users start, started again for the course's requests
    // The copy was started with a command line: closing its window asks nothing.
    bool startedWithCommandLine = false;
    ScreenMetrics& metrics;
    FrameServices& services;
    // The player program that plays each video and narration.
    std::string playerProgram;
    // Makes the playback at its first use; without it, the viewer's own.
    std::function<MediaPlayback*(const PlaybackSetup&)> makePlayback;
    // Where the page's zoom, the page on show last and the pages opened are kept for this course;
    // the web engine's visited links are kept beside. Nothing is kept without a state file.
    KeptZoom keptZoom;
    // The title the course's page list gives a page, and nothing for a page the course no longer
    // has; an empty title when the course has no page list (the title the page had is used).
    std::function<std::optional<std::string>(const std::string& page)> listedTitle = {};
    // The course's page list in its order (for the list of the trainee's notes); none when empty.
    std::function<std::vector<PageInList>()> pageList = {};
    // How long a page may be on its way without progress before it is given up.
    int pageWaitMs = LoadWatch::kLimitMs;
    // Said on every page that explains why the course does not show: the settings lines that
    // could not be read, where the course's address came from.
    std::vector<std::string> settingsNotes = {};
    // The program's log file, named on those pages; none when empty.
    std::string logFile = {};
};

// The main window (object name "frmZR"): the toolbar over the course page, with the help overlay
// and the video playback. Created hidden; the first completed course page shows it. It learns
// where the user is only from the pages its browser completes; the secondary windows are opened
// and closed by the window switcher on its signals.
class ViewerWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewerWindow)

public:
    explicit ViewerWindow(ViewerDeps deps);
    ~ViewerWindow() override;

    // Measures the screen and opens the contents page of its class.
    void openCourse();
    // Shows the window with an explanation when the course cannot be shown; the address is the
    // page that did not come, which its "Try again" link and F5 ask for anew.
    void showCourseProblem(const QString& address, const QString& reason);
    // Shows the window with the settings that cannot be used, each described, and a way into the
    // course when it can be shown all the same.
    void showSettingsProblems(const QStringList& problems, bool courseUsable);
    // "Do you want to quit?"; Yes is handed on as quitConfirmed.
    void confirmQuit();
    // The next close request goes ahead without the question (the course is being quit from the
    // floating window).
    void closeWithoutQuestion() { closeWithoutQuestion_ = true; }

    // False when no course page can be shown (the explanation stays instead).
    bool navigate(const std::string& address);
    // A page of the course by its name ("search.zr", "zrg.zr").
    void openCoursePage(const std::string& page) { navigate(coursePageAddress(page)); }
    std::string coursePageAddress(const std::string& page) const {
        return deps_.courseAddress + page;
    }
    // A window switch's page: its load starts now, while the view goes on showing the page before
    // and the switch waits; showLoadedPage() (when the wait is over) shows it, and the page is
    // then handled as one that has just loaded, or when it loads if it is still on its way. The
    // page is where it would be had it been asked for after the wait: a page asked for in the
    // meantime comes first, and this one after it.
    void loadUnseen(const std::string& address);
    void showLoadedPage();
    // Back in the browser, as the secondary windows' Back asks: the start pages are not stepped
    // over.
    void goBack();
    // Back to the page before, shown again but no new visit: the way back from a video's or a
    // narration's trigger page, or from the History window closed with Escape. False when no page
    // can be asked for.
    bool returnToPageBefore();
    // Print: the window's help overlay decides what prints; the dialogue opens over the window.
    void print(QLabel* helpOverlay, QWidget* window);

    QWebEngineView* browser() const { return browser_; }
    // The page >> leads to is prepared and would be shown on the key.
    bool nextPageReady() const;
    // What the trainee sees while a page is on its way.
    LoadWatch& loadWatch() const { return *loadWatch_; }
    PageExtras& extras() const { return *extras_; }
    // The offer to continue with the page the trainee saw last, at the start.
    ContinueBar& continueBar() const { return *continueBar_; }
    ReadingState& reading() const { return *reading_; }
    // The trainee's notes on the pages.
    PageNotes& notes() const { return *notes_; }
    // The words of a search, marked on the page opened next (from its result).
    void markWordsOnNextPage(const QStringList& words) { wordsForNextPage_ = words; }
    // The video and narration playback, made at its first use.
    MediaPlayback& playback();
    void stopMedia();
    ScreenClass screenClass() const { return screenClass_; }
    std::int16_t screenWidth() const { return screenWidth_; }
    std::int16_t screenHeight() const { return screenHeight_; }
    const std::string& currentPage() const { return currentPage_; }
    const std::string& nextLink() const { return links_.target(PageLink::Next); }
    // Counts the completed pages handled so far.
    int pagesHandled() const { return pagesHandled_; }
    // Counts the pages asked for so far (by the toolbar, the keys, the windows, the program):
    // a handler that waited can tell whether another page is on its way and leave it to that page.
    int navigationsAsked() const { return navigationsAsked_; }
    // The window is being mapped and its size changes are not handled yet.
    bool isSettling() const;
    // A switch from another of the course's windows gives the hidden viewer that window's state,
    // which its next showing keeps.
    void takeWindowState(Qt::WindowStates state);
    // Every page's links pass this gate before the page is handled: it calls what it is given when
    // they may go on. Tests hold them back, to put a command between a page's completion and the
    // reading of its links.
    void setLinksGate(std::function<void(std::function<void()>)> gate) {
        linksGate_ = std::move(gate);
    }

signals:
    // The browser completed the page that opens a secondary window ("search.zr", ...).
    void windowPageCompleted(WindowKind kind);
    // The Search or History button.
    void windowAsked(WindowKind kind);
    void quitConfirmed();
    void activated();
    // A completed page has been handled, with its name.
    void pageHandled(const QString& page);
    // The first showing is over: the window has settled, and the page on show has been loaded
    // again (or not, when the trainee had moved on).
    void firstShowingSettled(bool pageReloaded);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // layout and the first showing (ViewerWindow.cpp)
    void buildBrowser();
    void measureScreen();
    void classifyScreen();
    void relayout();
    void fitPageToWindow();
    void showViewer();
    void showProblemAgain();
    // A page of the viewer's own that explains why the course does not show.
    QString explanationPage(const QString& heading, const QString& body) const;
    // keepPrepared: the page asked for is the prepared next page, which stays.
    bool beginNavigation(bool keepPrepared = false);
    // The signals of the page in the view, for the page first made and each prepared page that
    // takes its place.
    void connectPage(QWebEnginePage* page);
    // The page takes the keys (Space, the arrows, Home, End scroll it), unless the trainee is
    // typing into the find bar.
    void focusPage();

    // page-load handling (ViewerPageLoad.cpp)
    void keepPlayerWarmFor(const std::vector<std::string>& links);
    // A video trigger page's video is made ready while the page loads; any other load lets it go.
    void readyVideoFor(const QUrl& loading);
    // The page that linked the trigger page on show comes back, unless another is on its way.
    void returnFromTriggerPage();
    void loadEnded(const QWebEngineLoadingInfo& load);
    void loadFailed(const QWebEngineLoadingInfo& load);
    // A page that did not come: explained in its place; << leads back to the page before.
    void showFailedPage(const QUrl& address, const QString& reason);
    // A course page that came as something else than a web page (a server that does not know
    // the course's pages).
    void showPageOfWrongType(const std::string& location, const QString& type);
    // A page in the view, loaded or prepared: its meaning, its links, everything that follows.
    void pageArrived();
    void handleCompletedPage(const std::string& location, const std::vector<std::string>& links);
    // The page >> leads to, made ready in the background once a page is handled; on the key,
    // confirmed with the server and put in the view.
    void prepareNextPage(int afterMs = 250);
    void turnToPreparedPage(const QUrl& address);
    void showPreparedPage(QWebEnginePage* page);
    void logVisit();
    void openAlternativeContents(std::size_t linkCount);
    void openClassVariant(const std::string& base, const std::vector<std::string>& links);
    // After the first contents page: the page the trainee saw last, offered when the course still
    // has it.
    void offerContinuing();
    void continueReading();
    // The searched words on the page just handled, or the marks of the page before dropped.
    void showSearchedWords();

    // commands and keys (ViewerCommands.cpp)
    void connectToolbar();
    void followLink(PageLink link);
    bool pageOnItsWay() const;
    void showContents();
    void goBackStepping();
    void stopLoading();
    void reloadAnew();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, int character);

    ViewerDeps deps_;
    QWebEngineView* browser_ = nullptr;
    std::unique_ptr<ToolbarRow> toolbar_;
    HelpOverlay* helpOverlay_ = nullptr;
    PageExtras* extras_ = nullptr; // zoom and find in page
    ReadingState* reading_ = nullptr;
    ContinueBar* continueBar_ = nullptr;
    std::optional<std::string> continueWith_; // the page the bar offers
    bool continueDecided_ = false;            // offered, or not, once per run
    // The contents page the viewer opens itself is no page the trainee stopped on.
    bool openingPageSeen_ = false;
    QStringList wordsForNextPage_;
    bool wordsOnShow_ = false;
    LoadWatch* loadWatch_ = nullptr;
    MediaPlayback* playback_ = nullptr; // owned as a child of the window
    PagePrinter* printer_ = nullptr;
    ViewerShowing* showing_ = nullptr;
    NextPage* nextPage_ = nullptr;
    PageNotes* notes_ = nullptr;

    std::int16_t screenWidth_ = 0;
    std::int16_t screenHeight_ = 0;
    ScreenClass screenClass_ = 0;
    std::string currentPage_;
    PageLinks links_;
    std::function<void(std::function<void()>)> linksGate_;
    // The page loadUnseen() asked for, the count of pages asked for then, and its load's end
    // once it came.
    struct UnseenLoad {
        std::string address;
        int asked = 0;
        std::optional<QWebEngineLoadingInfo> ended;
    };
    std::optional<UnseenLoad> unseen_;
    // The view keeps what it showed until the page on its way has come (the way back from a video
    // that closed before that page was back): not the blank trigger page.
    bool paintingHeldForReturn_ = false;
    // The load in progress shows again a page the trainee has seen (a new layout, the way back
    // from a trigger page or the History window): it is no visit of the trainee's.
    bool pageShownAgain_ = false;
    // A page has been asked for and the browser has not said yet that it is on its way.
    bool navigationPending_ = false;
    bool pageIsVisit_ = true; // the page handled last is logged as a visit
    // The page on show explains why the course cannot be shown; with courseUnusable_ no course
    // page can be, and every command that would open one shows the explanation again.
    QString problemPage_;
    bool courseUnusable_ = false;
    bool problemOnShow_ = false;
    QUrl problemAddress_; // the page the explanation on show stands for
    // The course page on show last, for << on an explanation that came after it.
    std::string pageBefore_;
    // Why the server's certificate was refused, for the page that explains the failed load.
    QString certificateProblem_;
    bool closeWithoutQuestion_ = false;
    bool closing_ = false; // being destroyed: pending page results are dropped
    bool coursePageShown_ = false;
    bool activatedBefore_ = false;
    int navigationsAsked_ = 0;
    int pagesHandled_ = 0;
};

} // namespace halcyra
