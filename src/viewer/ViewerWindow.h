#pragma once

#include "Channels.h"
#include "MessageBoxes.h"
#include "ProgramStarter.h"
#include "WindowActivation.h"
#include "ScreenClass.h"
#include "ScreenMetrics.h"
#include "SecondaryWindow.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

class QVideoWidget;
class QWebEngineView;

namespace halcyra {

class FloatingWindow;
class HistoryWindow;
class IndexWindow;
class PagePrinter;
class Playback;
class SearchWindow;
class SecondaryWindow;
class SplashWindow;

struct ViewerDeps {
    std::string fileLocn;
    std::string billDir;
    std::string programDir; // holds files.zr and words.zr
    std::string programPath; // the program users start, started again for the course's requests
    // The copy was started with a command line: closing its window asks nothing.
    bool startedWithCommandLine = false;
    std::string calculator;
    ScreenMetrics& metrics;
    MessageBoxes& boxes;
    Channels& channels;
    ProgramStarter& starter;
    WindowActivator& activator;
    // The last step of ending: leaves the process at once. Tests record the call instead.
    std::function<void()> endProcess;
};

// The main window: the toolbar over the course page pane, with the help overlay, the video
// backdrop, the player and the timers. Created hidden; the first completed course page shows it.
class ViewerWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewerWindow)

public:
    explicit ViewerWindow(ViewerDeps deps);
    ~ViewerWindow() override;

    // Measures the screen, opens the contents page of its class and starts the end watch.
    void LastBit();
    void ClassifyScreen();
    // Releases the channels and ends the process; no window is asked anything after this.
    void EndZR();
    // Asks "Do you want to quit?"; Yes deletes the history log and ends the program.
    void ConfirmQuit();
    // Shows the window with an explanation when the course cannot be shown.
    void showCourseProblem(const QString& address, const QString& reason);

    QWebEngineView* web() const { return web_; }
    ScreenClass screenSize() const { return ScreenSize_; }
    std::int16_t screenWidth() const { return ScreenWidth_; }
    std::int16_t screenHeight() const { return ScreenHeight_; }
    const std::string& curPage() const { return CurPage_; }
    const std::string& secnLink() const { return SecnLink_; }
    const std::string& prevLink() const { return PrevLink_; }
    const std::string& nextLink() const { return NextLink_; }
    SecondaryWindow* frmSearch() const;
    SecondaryWindow* frmIndex() const;
    SecondaryWindow* frmHist() const;
    // Counts completed runs of the page-load handling, for those who wait on it.
    int pageLoadsHandled() const { return pageLoadsHandled_; }
    Playback& playback() const { return *playback_; }
    // The floating window, while a circuit exercise is open.
    QWidget* withfile() const;
    // The window is being mapped and its size changes are not handled yet.
    bool isSettling() const { return settling_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // layout (ViewerWindow.cpp)
    void buildToolbar();
    void buildControls();
    void buildTimers();
    void runResize();
    void fitPaneToWindow();
    void showViewer();
    void finishSettling();
    void checkSettled();
    void endWatchTick();
    void unloadWithfile();
    void firstPageOverdue();

    // page-load handling (ViewerPageLoad.cpp)
    void onLoadFinished(bool ok);
    void handleCompletedPage(const std::string& location, const std::vector<std::string>& links);
    void readLinkTargets(const std::vector<std::string>& links);
    void openAlternativeContents(std::size_t linkCount);
    void OpenClassPage(const std::string& base, const std::vector<std::string>& links);
    void openSecondaryWindow(SecondaryWindow& window, bool& loaded, bool reloadEveryVisit);
    void navigate(const std::string& address);

    // commands and keys (ViewerCommands.cpp)
    void connectCommands();
    void cmdContClick();
    void switchToSecondary(SecondaryWindow& window, const char* page);
    void cmdBackClick();
    void cmdCalcClick();
    void cmdHelpClick();
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool KeyPress(int character);
    bool FileThere(const std::string& path);

    ViewerDeps deps_;
    QWebEngineView* web_ = nullptr;
    QLabel* picHelp_ = nullptr;
    QWidget* picAVI_ = nullptr;
    QVideoWidget* WMP1_ = nullptr;
    std::array<QPushButton*, 10> buttons_{};
    Playback* playback_ = nullptr;
    PagePrinter* printer_ = nullptr;

    // The video watch timers belong to the playback.
    QTimer TimerPLC_, TimerPop_, Timer3D_, TimerCL_, TimerEnd_;
    QTimer firstPageWatch_;

    SecondaryContext secondaryContext_;
    std::unique_ptr<SearchWindow> frmSearch_;
    std::unique_ptr<IndexWindow> frmIndex_;
    std::unique_ptr<HistoryWindow> frmHist_;
    std::unique_ptr<SplashWindow> frmSplsh_;
    QPointer<FloatingWindow> withfile_;

    std::int16_t ScreenWidth_ = 0;
    std::int16_t ScreenHeight_ = 0;
    ScreenClass ScreenSize_ = 0;
    std::string CurPage_;
    std::string SecnLink_, PrevLink_, NextLink_;
    bool BackPressed_ = false;
    bool SearchLoaded_ = false, IndexLoaded_ = false, HistLoaded_ = false;
    bool FromWithfile_ = false;
    bool coursePageShown_ = false;
    bool problemShown_ = false;
    bool settling_ = false; // the window is being mapped: size changes pass
    int settleGeneration_ = 0;
    bool settleAsked_ = false; // the state has been asked for again after the mapping
    bool shownBefore_ = false;
    struct ResizeKey {
        QSize client;
        bool maximised = false;
        int screenWidth = 0, screenHeight = 0;
        bool operator==(const ResizeKey&) const = default;
    };
    ResizeKey lastResize_;
    int navigationsStarted_ = 0; // page loads begun in the browser
    int navigationsAtFirstShow_ = 0;
    int pageLoadsHandled_ = 0;
};

} // namespace halcyra
