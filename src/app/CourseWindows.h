#pragma once

#include "Channels.h"
#include "FrameServices.h"
#include "LoadWatch.h"
#include "ScreenMetrics.h"
#include "SearchData.h"
#include "ZoomKeeping.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace halcyra {

class CloseRequestWatch;
class EndWatch;
class FloatingWindow;
class HistoryWindow;
class IndexWindow;
class MediaPlayback;
struct PlaybackSetup;
class SearchWindow;
class ShownTitleWatch;
class ViewerWindow;
class WindowSwitcher;

struct CourseDeps {
    std::string courseAddress;
    std::string userDataDir; // holds the history log
    std::string programDir;  // holds files.zr and words.zr
    std::string programPath; // the program users start, started again for the course's requests
    bool startedWithCommandLine = false;
    std::string calculator; // the Calculator setting; empty: the first desktop calculator found
    ScreenMetrics& metrics;
    MessageBoxes& boxes;
    ProgramStarter& starter;
    WindowActivator& activator;
    Channels& channels;
    // The last step of ending, told how the run ended ("Yes to the quit question, ..."): leaves
    // the process at once. Tests record the call instead.
    std::function<void(const std::string& how)> endProcess;
    // The one-second wait of the window switches.
    std::function<void()> wait;
    // Makes the playback at its first use; without it, the viewer's own, whose player program is
    // in the program folder.
    std::function<MediaPlayback*(const PlaybackSetup&)> makePlayback = {};
    // Where the page's zoom is kept for this course; nowhere when empty.
    KeptZoom keptZoom = {};
    // How long a page may be on its way without progress before it is given up.
    int pageWaitMs = LoadWatch::kLimitMs;
    // Said on every page that explains why the course does not show (see ViewerDeps).
    std::vector<std::string> settingsNotes = {};
    std::string logFile = {};
    // The course's folder when it is served from one (its zr_cbt/ may hold its own search data);
    // empty for a course on a web server.
    std::string courseFolder = {};
};

// The first copy: the course's four windows and their switcher, the watch over the simulators'
// channels and the floating window it calls for, and the one way the program ends.
class CourseWindows final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CourseWindows)

public:
    explicit CourseWindows(CourseDeps deps);
    ~CourseWindows() override;

    // The contents page of the screen's class, and the watch over the channels.
    void open();
    // The settings that cannot be used, instead of the contents page (with a way into the course
    // when it can be shown), and the watch over the channels.
    void openWithSettingsProblems(const QStringList& problems, bool courseUsable);
    // The page that says why the course cannot be shown (a course folder that cannot be served),
    // and the watch over the channels, so that a simulator can still end the course.
    void openWithCourseProblem(const QString& address, const QString& reason);
    // Stops the watch, releases the channels and ends the process, saying `how` the run ended
    // (for the log's end line); no window asks anything after this.
    void endProgram(const std::string& how);

    ViewerWindow& viewer() const { return *viewer_; }
    // The secondary windows, made when first asked for.
    SearchWindow& search() const;
    IndexWindow& index() const;
    HistoryWindow& history() const;
    // The floating window, while a circuit exercise is open.
    QWidget* floatingWindow() const;
    // The course's own window, whose monitor the course is laid out for.
    const QWidget& courseWindow() const;

private:
    void quit();
    void exerciseOpen(bool open);
    void unloadFloatingWindow();

    CourseDeps deps_;
    SearchDataPlace searchData_; // files.zr and words.zr for every window, and the complete index
    FrameServices services_;
    std::unique_ptr<ViewerWindow> viewer_;
    std::unique_ptr<WindowSwitcher> switcher_;
    ShownTitleWatch* shownTitles_ = nullptr; // a web server's course: the pages' titles as shown
    EndWatch* endWatch_ = nullptr;
    CloseRequestWatch* closeRequests_ = nullptr;
    QPointer<FloatingWindow> floatingWindow_;
};

} // namespace halcyra
