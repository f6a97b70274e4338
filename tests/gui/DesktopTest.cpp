#include "DeviceScale.h"
#include "OnEveryDesktop.h"
#include "ProgramRunFixture.h"
#include "WindowActivation.h"
#include "XKeys.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace halcyra;
using halcyra::test::onDevice;
using halcyra::test::waitUntil;
using Window = halcyra::test::XSession::Window;

// What the window manager makes of the program's windows, as the trainee sees them: which window
// is active, which stands above which, where each stands and its state. These tests run on every
// desktop of the test command (scripts/desktops/).
class DesktopTest : public test::ProgramRunFixture {
protected:
    DesktopTest() : ProgramRunFixture("dk") {}

    // The first copy, once the contents page shows and its window is active.
    std::uint32_t startTheCourse() {
        QProcess& viewer = start({});
        if (!showsTheCourse(viewer, &viewerLog_))
            return 0;
        viewer_ = &viewer;
        return activeViewer(viewer);
    }

    // The course's window has settled after its first showing: the program asks the window
    // manager for nothing more by itself.
    bool settled() {
        return waitUntil(
            [&] {
                viewerLog_ += viewer_->readAll();
                return viewerLog_.contains("window settled");
            },
            10000);
    }

    // The course's window maximised over the work area, as the window manager shows it.
    bool maximisedOverTheWorkArea(std::uint32_t viewer, Window& w) {
        const auto area = x.workArea();
        return waitUntil(
            [&] {
                w = describe(viewer);
                return w.hasState("MAXIMIZED_VERT") && w.hasState("MAXIMIZED_HORZ") &&
                       w.frameX() == area.x && w.frameY() == area.y &&
                       w.frameWidth() == area.width && w.frameHeight() == area.height;
            },
            5000);
    }

    // A window of another program (this test's process) put in front of the course.
    void anotherProgramInFront(QWidget& other) {
        other.setWindowTitle("Another program");
        other.setGeometry(300, 200, 600, 400);
        other.show();
        ASSERT_TRUE(waitUntil([&] { return other.windowHandle()->isExposed(); }, 5000));
        // A compositor may let a window just mapped pass over a request made at once: the test
        // asks again every half second until the window is in front.
        const auto activator = makeSystemWindowActivator();
        QElapsedTimer sinceAsked;
        ASSERT_TRUE(waitUntil(
            [&] {
                if (x.activeWindow() == other.winId() && onTop(other.winId()))
                    return true;
                if (!sinceAsked.isValid() || sinceAsked.elapsed() >= 500) {
                    activator->activateByTitle("Another program");
                    sinceAsked.start();
                }
                return false;
            },
            5000))
            << x.stackText();
    }

    // Above every other window of the stack, those that stay on top aside.
    bool onTop(std::uint32_t window) {
        for (std::uint32_t w : x.stacking())
            if (w != window && !describe(w).hasState("ABOVE") && !x.above(window, w))
                return false;
        return true;
    }

    int runCopy(const QStringList& args) {
        QProcess& copy = start(args);
        return copy.waitForFinished(30000) ? copy.exitCode() : -1;
    }

    Window describe(std::uint32_t window) { return x.describe(window); }

    QProcess* viewer_ = nullptr;
    QByteArray viewerLog_;
};

// The course opens maximised over the work area, with the focus.
TEST_F_ON_DESKTOPS(DesktopTest, TheCourseOpensMaximisedOverTheWorkAreaWithTheFocus,
                   "every scaled") {
    const std::uint32_t viewer = startTheCourse();
    ASSERT_NE(viewer, 0u);
    Window w;
    EXPECT_TRUE(maximisedOverTheWorkArea(viewer, w)) << w.text();
    EXPECT_EQ(x.activeWindow(), viewer);
}

// A copy with an empty command line brings the course back over another program's window, and
// ends.
DESKTOP_TEST_F(DesktopTest, AnEmptyCommandLineBringsTheCourseBackOverAnotherProgram) {
    const std::uint32_t viewer = startTheCourse();
    ASSERT_NE(viewer, 0u);
    QWidget other;
    anotherProgramInFront(other);

    ASSERT_EQ(runCopy({}), 0);
    EXPECT_TRUE(waitUntil(
        [&] { return x.activeWindow() == viewer && x.above(viewer, other.winId()); }, 5000))
        << x.stackText();
}

// An exercise for a simulator that runs already brings the simulator's window, found by its
// title, over another program's window.
TEST_F_ON_DESKTOPS(DesktopTest, AnExerciseBringsTheRunningSimulatorForward, "every monitors") {
    ASSERT_NE(startTheCourse(), 0u);
    ASSERT_EQ(runCopy({"lab1.ckt"}), 0); // starts the simulator; ends once its window shows
    ASSERT_TRUE(waitUntil([&] { return simulators().size() == 1; }, 10000));
    const std::uint32_t simulator = simulators().at(0).id;
    QWidget other;
    anotherProgramInFront(other);

    ASSERT_EQ(runCopy({"lab2.ckt"}), 0);
    EXPECT_TRUE(waitUntil(
        [&] { return x.activeWindow() == simulator && x.above(simulator, other.winId()); }, 5000))
        << x.stackText();
    EXPECT_EQ(simulators().size(), 1u);
    endSimulators();
}

// While a circuit exercise is open, the floating window stands at the top of the screen, 322
// pixels from its right edge, out of the task bar, over the course when the course has the focus
// and still there when another program has it; a click on it brings the course forward and takes
// it away.
TEST_F_ON_DESKTOPS(DesktopTest, TheFloatingWindowStaysOnTopOutOfTheTaskBar, "every scaled") {
    const std::uint32_t viewer = startTheCourse();
    ASSERT_NE(viewer, 0u);
    ASSERT_EQ(runCopy({"zr0000"}), 0);
    ASSERT_TRUE(waitForWindow(*viewer_, "Return to text", 5000));
    Window button = windowsOf(*viewer_, "Return to text").at(0);
    const auto screenWidth = describe(viewer).frameWidth();
    EXPECT_EQ(button.frameX(), screenWidth - onDevice(322)) << button.text();
    EXPECT_EQ(button.frameY(), 0) << button.text();
    EXPECT_EQ(button.frameWidth(), onDevice(178)) << button.text();
    EXPECT_EQ(button.frameHeight(), onDevice(65)) << button.text();
    EXPECT_TRUE(button.hasState("SKIP_TASKBAR")) << button.text();
    EXPECT_TRUE(button.hasState("ABOVE")) << button.text();

    makeSystemWindowActivator()->activateByTitle("Halcyra");
    ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == viewer; }, 5000));
    EXPECT_TRUE(x.above(button.id, viewer));

    QWidget other;
    anotherProgramInFront(other);
    EXPECT_TRUE(x.above(button.id, other.winId()));
    EXPECT_FALSE(waitUntil(
        [&] {
            button = describe(button.id);
            return button.hasState("HIDDEN");
        },
        1000))
        << button.text();
    QProcess::execute("xdotool", {"mousemove", QString::number(button.x + button.width / 2),
                                  QString::number(button.y + button.height / 2), "click", "1"});
    EXPECT_TRUE(waitUntil(
        [&] { return windowsOf(*viewer_, "Return to text").empty() && x.activeWindow() == viewer; },
        5000))
        << x.stackText();
    endSimulators();
}

// Closing the course asks first, in a box whose corner stands 100 pixels right of and 80 below
// the corner of the course's window.
TEST_F_ON_DESKTOPS(DesktopTest, TheQuitQuestionStandsAtTheCoursesCorner, "every scaled") {
    const std::uint32_t viewer = startTheCourse();
    ASSERT_NE(viewer, 0u);
    Window course;
    ASSERT_TRUE(maximisedOverTheWorkArea(viewer, course)) << course.text();
    x.requestClose(viewer);
    Window box;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& w : windowsOf(*viewer_, "Quit Halcyra?"))
                box = w;
            return box.id != 0 && x.activeWindow() == box.id;
        },
        5000));
    waitUntil([] { return false; }, 300); // the window manager places the box it has mapped
    box = describe(box.id);
    // A window stands on whole toolkit pixels: at 200 % a border of one device pixel leaves the
    // frame one device pixel short.
    EXPECT_LE(std::abs(box.frameX() - course.frameX() - onDevice(100)), onDevice(1) - 1)
        << box.text() << " course " << course.text();
    EXPECT_LE(std::abs(box.frameY() - course.frameY() - onDevice(80)), onDevice(1) - 1)
        << box.text() << " course " << course.text();
    QProcess::execute("xdotool", {"key", "n"});
    EXPECT_TRUE(waitUntil([&] { return windowsOf(*viewer_, "Quit Halcyra?").empty(); }, 5000));
    EXPECT_EQ(viewer_->state(), QProcess::Running);
}

// Back in the search window brings the course back as the trainee had it, maximised over the work
// area with the focus.
DESKTOP_TEST_F(DesktopTest, BackFromTheSearchWindowBringsTheCourseBackMaximised) {
    const std::uint32_t viewer = startTheCourse();
    ASSERT_NE(viewer, 0u);
    ASSERT_TRUE(settled()) << viewerLog_.toStdString();
    QProcess::execute("xdotool", {"key", "alt+s"});
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto search = windowsOf(*viewer_, "Halcyra - Search");
            return !search.empty() && x.activeWindow() == search.front().id &&
                   windowsOf(*viewer_, "Halcyra").empty();
        },
        10000))
        << x.stackText();
    test::waitForKeyboardHandOver(x);
    QProcess::execute("xdotool", {"key", "alt+b"});
    ASSERT_TRUE(waitUntil([&] { return x.activeWindow() == viewer; }, 10000)) << x.stackText();
    Window w;
    EXPECT_TRUE(maximisedOverTheWorkArea(viewer, w)) << w.text();
}

// A copy with an empty command line while the search window shows brings the search window, the
// course's window on show, back over another program's window.
DESKTOP_TEST_F(DesktopTest, AnEmptyCommandLineBringsBackTheSecondaryWindowOnShow) {
    ASSERT_NE(startTheCourse(), 0u);
    test::waitForKeyboardHandOver(x);
    QProcess::execute("xdotool", {"key", "alt+s"});
    Window search;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& w : windowsOf(*viewer_, "Halcyra - Search"))
                search = w;
            return search.id != 0 && x.activeWindow() == search.id &&
                   windowsOf(*viewer_, "Halcyra").empty();
        },
        10000))
        << x.stackText(); // the search window on show, the course's own window gone
    QWidget other;
    anotherProgramInFront(other);

    ASSERT_EQ(runCopy({}), 0);
    EXPECT_TRUE(waitUntil(
        [&] { return x.activeWindow() == search.id && x.above(search.id, other.winId()); }, 5000))
        << x.stackText();
}

// On a Wayland desktop the other program may have a Wayland window, which X programs do not see:
// while it has the focus, no X window is active. A copy with an empty command line brings the
// course back over it all the same, with the keyboard.
WAYLAND_DESKTOP_TEST_F(DesktopTest, AnEmptyCommandLineBringsTheCourseBackOverAWaylandWindow) {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "not a Wayland desktop";
    const std::uint32_t viewer = startTheCourse();
    ASSERT_NE(viewer, 0u);
    ASSERT_TRUE(settled()) << viewerLog_.toStdString();
    // The trainee put the course aside and works in the other program. With no window active, a
    // desktop gives the new window the focus whatever its rules against taking the focus, which
    // would otherwise leave it to the timing of the course's last key press.
    ASSERT_EQ(QProcess::execute("xdotool", {"windowminimize", "--sync", QString::number(viewer)}),
              0);
    processes.push_back(std::make_unique<QProcess>());
    QProcess& wayland = *processes.back();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "wayland");
    wayland.setProcessEnvironment(env);
    wayland.start(FOCUS_PROBE_BINARY);
    QByteArray said;
    const auto lastSaid = [&] {
        said += wayland.readAllStandardOutput();
        const QList<QByteArray> lines = said.trimmed().split('\n');
        return lines.last();
    };
    ASSERT_TRUE(waitUntil([&] { return lastSaid() == "active" && x.activeWindow() == 0; }, 10000))
        << "the other program said: " << said.toStdString()
        << wayland.readAllStandardError().toStdString() << x.stackText();

    ASSERT_EQ(runCopy({}), 0);
    EXPECT_TRUE(
        waitUntil([&] { return x.activeWindow() == viewer && lastSaid() == "inactive"; }, 5000))
        << "the other program said: " << said.toStdString() << x.stackText();
    EXPECT_EQ(wayland.state(), QProcess::Running);
}

// On a Wayland desktop the course's windows are X windows on the desktop's Xwayland, where the
// course can reach the simulators' windows, and the program says so once.
WAYLAND_DESKTOP_TEST_F(DesktopTest, OnAWaylandDesktopTheCourseRunsOnXwaylandAndSaysSoOnce) {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "not a Wayland desktop";
    QProcess& viewer = start({});
    QByteArray log;
    ASSERT_TRUE(showsTheCourse(viewer, &log)) << log.toStdString();
    EXPECT_NE(activeViewer(viewer), 0u);
    EXPECT_EQ(log.count("a Wayland desktop: the windows open on its Xwayland"), 1)
        << log.toStdString();
}
