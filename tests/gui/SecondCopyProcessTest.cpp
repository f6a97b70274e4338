#include "InstanceLock.h"
#include "OnEveryDesktop.h"
#include "ProgramRunFixture.h"
#include "Wait.h"
#include "WindowActivation.h"

#include <QProcess>
#include <QWidget>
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

DESKTOP_TEST_F(SecondCopyProcessTest, APictureShowsAtThePointerAndGoesWithAClickAnywhere) {
    QProcess::execute("xdotool", {"mousemove", "100", "120"});
    QProcess copy;
    copy.setProcessEnvironment(environment());
    copy.start(VIEWER_BINARY, {"/POPJPG=c01/pic1.png /W=400 /H=300"});
    const QString window = visibleWindowOf(copy, 20000);
    ASSERT_FALSE(window.isEmpty());
    QProcess geometry;
    geometry.start("xdotool", {"getwindowgeometry", window});
    geometry.waitForFinished(2000);
    const QString g = QString::fromLatin1(geometry.readAllStandardOutput());
    EXPECT_TRUE(g.contains("447x320"))
        << g.toStdString(); // (400 x 15 + 700) / 15 by (300 x 15 + 300) / 15
    EXPECT_TRUE(g.contains("Position: 100,120")) << g.toStdString();
    EXPECT_EQ(copy.state(), QProcess::Running);

    // A press far from the popup, held as a hand holds it (the button is polled every 50 ms).
    QProcess::execute(
        "xdotool", {"mousemove", "900", "700", "mousedown", "1", "sleep", "0.3", "mouseup", "1"});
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
