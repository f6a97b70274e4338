#include "InstanceLock.h"
#include "OnEveryDesktop.h"
#include "ProgramRunFixture.h"
#include "Wait.h"
#include "WindowActivation.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <gtest/gtest.h>

using namespace halcyra;
using halcyra::test::waitUntil;

// A copy started while another holds the course: the test holds the instance lock itself.
class SecondCopyProcessTest : public test::ProgramRunFixture {
protected:
    SecondCopyProcessTest() : ProgramRunFixture("sc") {}

    void SetUp() override {
        ProgramRunFixture::SetUp();
        lock = makeSystemInstanceLock(home.path().toStdString(), scope.toStdString());
        ASSERT_FALSE(lock->anotherCopyRunning());
        channels = std::make_unique<Channels>(*memory, nullptr);
        channels->open();
    }
    void TearDown() override {
        channels->close();
        ProgramRunFixture::TearDown();
    }

    // The first window a copy shows, once it shows one.
    static QString visibleWindowOf(const QProcess& copy, int timeoutMs) {
        QString window;
        waitUntil(
            [&] {
                QProcess search;
                search.start("xdotool", {"search", "--onlyvisible", "--pid",
                                         QString::number(copy.processId())});
                search.waitForFinished(2000);
                window = QString::fromLatin1(search.readAllStandardOutput())
                             .trimmed()
                             .section('\n', 0, 0);
                return !window.isEmpty();
            },
            timeoutMs);
        return window;
    }

    int runCopy(const QString& commandLine, int timeoutMs) {
        QProcess copy;
        copy.setProcessEnvironment(environment());
        copy.start(VIEWER_BINARY, commandLine.isEmpty() ? QStringList{} : QStringList{commandLine});
        if (!copy.waitForFinished(timeoutMs))
            return -1;
        return copy.exitCode();
    }

    // Starts a copy for a simulator that is not installed and answers the one box it shows; the
    // box must come between the first and the last millisecond given, carrying the title given.
    void expectGiveUpBox(const QString& commandLine, int earliestMs, int latestMs,
                         const QString& title);

    std::unique_ptr<InstanceLock> lock;
    std::unique_ptr<Channels> channels;
};

TEST_F(SecondCopyProcessTest, ACircuitExerciseStartsTheSimulatorAndEndsWhenItsWindowShows) {
    ASSERT_EQ(runCopy("lab1.ckt", 20000), 0);
    EXPECT_EQ(amplisName(),
              home.path().toStdString() + "/appdata/Orvenco/Ampliscope/ZR_CKTS/lab1.ckt");
    EXPECT_TRUE(channels->exerciseNamePresent());
    auto activator = makeSystemWindowActivator();
    EXPECT_TRUE(activator->activateByTitle("Ampliscope")); // the stand-in runs, with its title

    // With the simulator running, the next request ends the copy at once and starts nothing.
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(runCopy("lab2.ckt", 10000), 0);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(simulators().size(), 1u);
    EXPECT_EQ(amplisName(),
              home.path().toStdString() + "/appdata/Orvenco/Ampliscope/ZR_CKTS/lab2.ckt");
}

TEST_F(SecondCopyProcessTest, APLCRequestLandsInItsChannelAsWideText) {
    // The PLC simulator is not installed: the copy keeps watching, the request is in place at once.
    QProcess copy;
    copy.setProcessEnvironment(environment());
    copy.start(VIEWER_BINARY, {"conveyor.lad"});
    ASSERT_TRUE(copy.waitForStarted(5000));
    const SharedRegion code = memory->openOrCreate("LadderonPrev", 1).region;
    ASSERT_TRUE(waitUntil([&] { return code.data[0] == 1; }, 10000));
    const SharedRegion name = memory->openOrCreate("LadderonName", 255).region;
    TextChannelBytes bytes{};
    std::memcpy(bytes.data(), name.data, bytes.size());
    EXPECT_EQ(decodePaddedWideText(bytes), "conveyor.lad");
    EXPECT_EQ(copy.state(), QProcess::Running);
    copy.kill();
    copy.waitForFinished(3000);
    SharedRegion c1 = code, c2 = name;
    memory->close(c1);
    memory->close(c2);
}

// A picture opens at the pointer on the monitor under it, in the size its request gives (400 x
// 300 pixels of picture in a frame of 447 x 320), moved back from that monitor's edges; all in the
// X server's device pixels, twice the toolkit's at 200 %. Any left press ends it, however short.
TEST_F_ON_DESKTOPS(SecondCopyProcessTest, APictureShowsAtThePointerAndGoesWithAClickAnywhere,
                   "every scaled monitors") {
    struct Case {
        QPoint pointer;
        QRect popup;
    };
    std::vector<Case> cases;
    const auto screens = QGuiApplication::screens();
    const double scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    if (screens.size() == 2) // 1920 x 1080 and 1280 x 1024 to its right
        cases = {{{100, 120}, {100, 120, 447, 320}},
                 {{1900, 1060}, {1460, 747, 447, 320}},
                 {{2500, 500}, {2500, 500, 447, 320}},
                 {{3180, 1010}, {2740, 691, 447, 320}}};
    else if (scale == 2) // 3840 x 2160 at 200 %
        cases = {{{1200, 800}, {1200, 800, 894, 640}}, {{3800, 2100}, {2920, 1494, 894, 640}}};
    else // 1920 x 1080
        cases = {{{100, 120}, {100, 120, 447, 320}}, {{1900, 1060}, {1460, 747, 447, 320}}};
    bool heldPress = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer.x());
        QProcess::execute("xdotool", {"mousemove", QString::number(c.pointer.x()),
                                      QString::number(c.pointer.y())});
        QProcess copy;
        copy.setProcessEnvironment(environment());
        copy.start(VIEWER_BINARY, {"/POPJPG=c01/pic1.png /W=400 /H=300"});
        const QString window = visibleWindowOf(copy, 20000);
        ASSERT_FALSE(window.isEmpty());
        QRect shown;
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto w = x.describe(window.toUInt());
                shown = QRect(w.x, w.y, w.width, w.height);
                return shown == c.popup;
            },
            3000))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        EXPECT_EQ(copy.state(), QProcess::Running);

        // A press far from the popup: held as a hand holds it, or as short as a click can be,
        // shorter than any polling of the button would see.
        const QString away = QString::number(c.popup.x() > 600 ? 300 : c.popup.right() + 300);
        if (heldPress)
            QProcess::execute("xdotool", {"mousemove", away, "700", "mousedown", "1", "sleep",
                                          "0.3", "mouseup", "1"});
        else
            QProcess::execute("xdotool", {"mousemove", away, "700", "click", "1"});
        heldPress = !heldPress;
        ASSERT_TRUE(copy.waitForFinished(5000));
        EXPECT_EQ(copy.exitCode(), 0);
    }
}

// A click on another window while the picture stands (the course's, say: a right press, which
// does not end the picture) raises that window; the picture stays above it, alive, and the next
// left press ends it.
TEST_F_ON_DESKTOPS(SecondCopyProcessTest, APictureStaysAboveAWindowClickedMeanwhile,
                   "scaled monitors") {
    QWidget course;
    course.setWindowTitle("Halcyra");
    course.setGeometry(
        QGuiApplication::primaryScreen()->availableGeometry().adjusted(20, 40, -20, -20));
    course.show();
    ASSERT_TRUE(waitUntil([&] { return course.windowHandle()->isExposed(); }, 5000));
    QProcess::execute("xdotool", {"mousemove", "200", "200"});
    QProcess copy;
    copy.setProcessEnvironment(environment());
    copy.start(VIEWER_BINARY, {"/POPJPG=c01/pic1.png /W=400 /H=300"});
    const QString window = visibleWindowOf(copy, 20000);
    ASSERT_FALSE(window.isEmpty());
    const std::uint32_t popup = window.toUInt();
    ASSERT_TRUE(waitUntil([&] { return x.above(popup, course.winId()); }, 5000)) << x.stackText();

    QProcess::execute(
        "xdotool", {"mousemove", "900", "900", "mousedown", "3", "sleep", "0.3", "mouseup", "3"});
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(copy.state(), QProcess::Running);
    EXPECT_TRUE(x.above(popup, course.winId())) << x.stackText();
    EXPECT_TRUE(x.describe(popup).viewable);

    QProcess::execute("xdotool", {"click", "1"});
    ASSERT_TRUE(copy.waitForFinished(5000));
    EXPECT_EQ(copy.exitCode(), 0);
}

DESKTOP_TEST_F(SecondCopyProcessTest, APictureGoesWithAKey) {
    QProcess copy;
    copy.setProcessEnvironment(environment());
    copy.start(VIEWER_BINARY, {"/POPJPG=c02/pic1.png /W=400 /H=300"});
    const QString window = visibleWindowOf(copy, 20000);
    ASSERT_FALSE(window.isEmpty());
    QProcess::execute("xdotool", {"windowactivate", "--sync", window, "key", "space"});
    ASSERT_TRUE(copy.waitForFinished(5000));
    EXPECT_EQ(copy.exitCode(), 0);
}

TEST_F(SecondCopyProcessTest, APictureRequestWithoutItsSizeEndsAtOnce) {
    EXPECT_EQ(runCopy("/POPJPG=c01/pic1.png /W=400", 10000), 0);
}

TEST_F(SecondCopyProcessTest, AMissingPLCSimulatorIsReportedOnTheTwentyFirstTick) {
    expectGiveUpBox("conveyor.lad", 20000, 30000, "Ladderon");
}

TEST_F(SecondCopyProcessTest, AMissingLabSimulatorIsReportedOnTheFortyFirstTick) {
    // A window titled only "Voxhall" is not the lab simulator's "Voxhall - ..." window.
    QWidget impostor;
    impostor.setWindowTitle("Voxhall");
    impostor.show();
    expectGiveUpBox("lab1.cir", 40000, 50000, "Halcyra");
    EXPECT_TRUE(impostor.isVisible());
}

void SecondCopyProcessTest::expectGiveUpBox(const QString& commandLine, int earliestMs,
                                            int latestMs, const QString& title) {
    QProcess copy;
    copy.setProcessEnvironment(environment());
    QElapsedTimer clock;
    clock.start();
    copy.start(VIEWER_BINARY, {commandLine});
    const QString box = visibleWindowOf(copy, latestMs + 10000);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(clock.elapsed(), earliestMs);
    EXPECT_LE(clock.elapsed(), latestMs);
    QProcess name;
    name.start("xdotool", {"getwindowname", box});
    name.waitForFinished(2000);
    EXPECT_EQ(QString::fromLatin1(name.readAllStandardOutput()).trimmed(), title);
    QProcess::execute("xdotool", {"windowactivate", "--sync", box, "key", "Return"});
    ASSERT_TRUE(copy.waitForFinished(5000));
    EXPECT_EQ(copy.exitCode(), 0);
}

// Programs are started with the style a user expects of them: a simulator maximised with the
// focus (whatever it would do by itself), a practice test normal with the focus.
DESKTOP_TEST_F(SecondCopyProcessTest, StartedProgramsComeUpInTheirWindowStyle) {
    QProcessEnvironment env = environment();
    env.insert("HALCYRA_SIM_WINDOW", "normal"); // this simulator would come up as a plain window
    QProcess copy;
    copy.setProcessEnvironment(env);
    copy.start(VIEWER_BINARY, {"lab1.ckt"});
    ASSERT_TRUE(copy.waitForFinished(30000));
    ASSERT_EQ(simulators().size(), 1u);
    const auto simulator = simulators()[0].id;
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto w = x.describe(simulator);
            return w.hasState("MAXIMIZED_VERT") && w.hasState("MAXIMIZED_HORZ") &&
                   x.activeWindow() == simulator;
        },
        5000))
        << "active " << x.activeWindow();

    QProcess practice;
    practice.setProcessEnvironment(environment());
    practice.start(VIEWER_BINARY, {"/PRAC=07"});
    ASSERT_TRUE(practice.waitForFinished(10000));
    EXPECT_EQ(practice.exitCode(), 0);
    test::XSession::Window test;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& w : x.windows())
                if (w.title == "Practice test - Chapter 07")
                    test = w;
            return test.id != 0 && x.activeWindow() == test.id;
        },
        10000))
        << x.stackText();
    EXPECT_FALSE(test.hasState("MAXIMIZED_VERT"));
    ::kill(static_cast<pid_t>(test.pid), SIGTERM);
}
