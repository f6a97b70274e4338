#pragma once

#include "Channels.h"
#include "CourseServer.h"
#include "Fakes.h"
#include "ProgramStarter.h"
#include "WindowActivation.h"
#include "ViewerWindow.h"
#include "Wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace halcyra::test {

// The real viewer window on the demo course, served by the real course server, with the screen,
// the message boxes and the channels under the test's control.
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

    std::unique_ptr<ViewerWindow> makeViewer(const std::string& fileLocn, MessageBoxes* realBoxes = nullptr,
                                             bool startedWithCommandLine = false) {
        channels.OpenChannels();
        return std::make_unique<ViewerWindow>(
            ViewerDeps{fileLocn, billDir(), programDir, VIEWER_BINARY, startedWithCommandLine, "", screen,
                       realBoxes ? *realBoxes : boxes, channels, *starter, *activator, [this] { ++ended; }});
    }

    std::string course() const { return server->courseAddress(); }
    std::string billDir() const { return home.path().toStdString() + "/"; }
    std::string historyPath() const { return billDir() + "history.zr"; }

    std::string historyBytes() const {
        std::ifstream in(historyPath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The viewer shown, maximised over the whole screen and settled on a page.
    bool settledOn(const ViewerWindow& v, const std::string& page) const {
        return v.isVisible() && v.isMaximized() && v.screenWidth() == screen.screenWidth() &&
               v.screenHeight() == screen.screenHeight() && v.curPage() == page &&
               !v.web()->page()->isLoading();
    }

    // The viewer open on its contents page with the first-show settling over, the log emptied.
    void openOnContents(ViewerWindow& v, const std::string& page = "zrg.zr") {
        v.LastBit();
        ASSERT_TRUE(waitUntil([&] { return settledOn(v, page); })) << v.curPage();
        // The first showing reloads the page once the window has settled; wait for quiet.
        ASSERT_TRUE(waitUntil([&] { return !v.isSettling(); }));
        waitForQuiet(v);
        ASSERT_TRUE(settledOn(v, page)) << v.curPage();
        std::remove(historyPath().c_str());
    }

    // Until no page load has been handled for a while: the last page's links are read.
    static void waitForQuiet(const ViewerWindow& v) {
        for (int handled = -1; handled != v.pageLoadsHandled();) {
            handled = v.pageLoadsHandled();
            pause(1500);
        }
    }

    static void pause(int ms) {
        QElapsedTimer t;
        t.start();
        waitUntil([&] { return t.elapsed() > ms; });
    }

    static QVariant evaluate(ViewerWindow& v, const QString& script) {
        QVariant value;
        bool done = false;
        v.web()->page()->runJavaScript(script, [&](const QVariant& r) {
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
    static void key(ViewerWindow& v, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        v.activateWindow();
        v.web()->setFocus();
        waitUntil([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == &v; }, 3000);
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
};

} // namespace halcyra::test
