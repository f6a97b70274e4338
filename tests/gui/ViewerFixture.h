#pragma once

#include "Channels.h"
#include "CourseServer.h"
#include "CourseWindows.h"
#include "Fakes.h"
#include "HistoryWindow.h"
#include "IndexWindow.h"
#include "Playback.h"
#include "ProgramStarter.h"
#include "SearchWindow.h"
#include "ViewerWindow.h"
#include "Wait.h"
#include "WaitOneSecond.h"
#include "WindowActivation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace halcyra::test {

// The course's real windows on the demo course, served by the real course server, with the
// screen, the message boxes and the channels under the test's control.
class ViewerFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new CourseServer(DEMO_COURSE_DIR);
        ASSERT_TRUE(server->start());
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    // The player program the viewer starts for each medium; the program folder's when empty.
    std::string playerProgram;
    // The playback the viewer makes, with the test's player program.
    std::function<MediaPlayback*(const PlaybackSetup&)> makePlayback =
        [this](const PlaybackSetup& setup) {
            PlaybackSetup withPlayer = setup;
            if (!playerProgram.empty())
                withPlayer.playerProgram = playerProgram;
            return halcyra::makePlayback(withPlayer);
        };
    static Playback& linkedPlayback(ViewerWindow& v) {
        return static_cast<Playback&>(v.playback());
    }

    // The course's windows, made anew; the viewer among them.
    // With `metrics`, the course measures the real monitors instead of the test's screen.
    ViewerWindow* makeViewer(const std::string& courseAddress, MessageBoxes* realBoxes = nullptr,
                             bool startedWithCommandLine = false,
                             ScreenMetrics* metrics = nullptr) {
        windows.reset();
        channels.open();
        windows = std::make_unique<CourseWindows>(
            CourseDeps{courseAddress, userDataDir(), programDir, VIEWER_BINARY,
                       startedWithCommandLine, "", metrics ? *metrics : screen,
                       realBoxes ? *realBoxes : boxes, *starter, *activator, channels,
                       [this](const std::string& how) {
                           ++ended;
                           endedHow = how;
                       },
                       [this] { switchWait(); }, makePlayback, keptZoom, pageWaitMs, settingsNotes,
                       logFile, courseFolder});
        return &windows->viewer();
    }

    SearchWindow* searchWindow() const { return &windows->search(); }
    IndexWindow* indexWindow() const { return &windows->index(); }
    HistoryWindow* historyWindow() const { return &windows->history(); }
    QWidget* floatingWindow() const { return windows->floatingWindow(); }

    std::string course() const { return server->courseAddress(); }
    std::string userDataDir() const { return home.path().toStdString() + "/"; }
    std::string historyPath() const { return userDataDir() + "history.zr"; }

    std::string historyBytes() const {
        std::ifstream in(historyPath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The viewer shown, maximised over the whole screen and settled on a page.
    bool settledOn(const ViewerWindow& v, const std::string& page) const {
        return v.isVisible() && v.isMaximized() && v.screenWidth() == screen.screenWidth() &&
               v.screenHeight() == screen.screenHeight() && v.currentPage() == page &&
               !v.browser()->page()->isLoading();
    }

    // Counts the pages the viewer handles from now on.
    struct HandledPages {
        std::shared_ptr<int> count = std::make_shared<int>(0);
        int operator*() const { return *count; }
    };
    static HandledPages countHandledPages(ViewerWindow& v) {
        HandledPages pages;
        QObject::connect(&v, &ViewerWindow::pageHandled, &v, [count = pages.count] { ++*count; });
        return pages;
    }

    // The course opened on its contents page, the first showing over (and the page it loaded again
    // handled), the log emptied.
    void openOnContents(ViewerWindow& v, const std::string& page = "zrg.zr") {
        bool settled = false, reloaded = false;
        QObject::connect(&v, &ViewerWindow::firstShowingSettled, &v, [&](bool pageReloaded) {
            settled = true;
            reloaded = pageReloaded;
        });
        const HandledPages handled = countHandledPages(v);
        windows->open();
        ASSERT_TRUE(waitUntil([&] { return settled; }));
        const int atSettling = *handled;
        if (reloaded) {
            ASSERT_TRUE(waitUntil([&] { return *handled > atSettling; }));
        }
        ASSERT_TRUE(waitUntil([&] { return settledOn(v, page); })) << v.currentPage();
        std::remove(historyPath().c_str());
    }

    static void pause(int ms) {
        QElapsedTimer t;
        t.start();
        waitUntil([&] { return t.elapsed() > ms; });
    }

    static QVariant evaluate(ViewerWindow& v, const QString& script) {
        QVariant value;
        bool done = false;
        v.browser()->page()->runJavaScript(script, [&](const QVariant& r) {
            value = r;
            done = true;
        });
        waitUntil([&] { return done; }, 5000);
        return value;
    }

    static QString pageText(ViewerWindow& v) {
        return evaluate(v, "document.body ? document.body.innerText : ''").toString();
    }

    // A key typed where the user types: into the course page, which has the focus.
    static void key(ViewerWindow& v, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const QString& text = {}) {
        v.activateWindow();
        v.browser()->setFocus();
        waitUntil(
            [&] {
                return QApplication::focusWidget() && QApplication::focusWidget()->window() == &v;
            },
            3000);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &v;
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
        QCoreApplication::sendEvent(target, &press);
    }

    static inline CourseServer* server = nullptr;
    std::string programDir = PROGRAM_DIR;
    QTemporaryDir home;
    FixedScreen screen{1920, 1080};
    ScriptedBoxes boxes;
    MemoryRegions memory;
    Channels channels{memory, nullptr};
    std::unique_ptr<ProgramStarter> starter = makeSystemProgramStarter();
    std::unique_ptr<WindowActivator> activator = makeSystemWindowActivator();
    int ended = 0;
    std::string endedHow; // how the course said it ended, the last time
    // The one-second wait of the window switches; a test may put something to happen inside it.
    std::function<void()> switchWait = [] { waitOneSecond(); };
    // How long a page may make no progress; what the pages that explain a problem add.
    int pageWaitMs = LoadWatch::kLimitMs;
    std::vector<std::string> settingsNotes;
    std::string logFile;
    // The folder the course is served from, when a test says (its zr_cbt/ may hold search data).
    std::string courseFolder;
    // Where the course's zoom and reading are kept; nowhere by default.
    KeptZoom keptZoom;
    std::unique_ptr<CourseWindows> windows;
};

} // namespace halcyra::test
