#include "OnEveryDesktop.h"
#include "ProgramRunFixture.h"

#include <QProcess>
#include <cstring>

using namespace halcyra;
using halcyra::test::waitUntil;

// Circuit exercises across whole course sessions: the real program, the stand-in simulator, the
// channels as they live between processes, and the mouse and keys through the X server.
class ExerciseSessionTest : public test::ProgramRunFixture {
protected:
    ExerciseSessionTest() : ProgramRunFixture("ex") {}

    // A first copy on its contents page.
    QProcess& startCourse() {
        QProcess& viewer = start({});
        EXPECT_TRUE(showsTheCourse(viewer));
        return viewer;
    }

    // A circuit exercise asked for as a course page asks: the simulator runs, the floating window
    // shows.
    void openExercise(QProcess& viewer) {
        QProcess& copy = start({"zr0000"});
        ASSERT_TRUE(copy.waitForFinished(30000));
        ASSERT_EQ(copy.exitCode(), 0);
        ASSERT_TRUE(waitForWindow(viewer, "Return to text", 5000));
    }

    static void xdotool(const QStringList& args) { QProcess::execute("xdotool", args); }

    // The quit question of the floating window, asked with the right button.
    test::XSession::Window askToQuitFromTheFloatingWindow(QProcess& viewer) {
        const auto button = windowsOf(viewer, "Return to text").at(0);
        xdotool({"mousemove", QString::number(button.x + button.width / 2),
                 QString::number(button.y + button.height / 2), "click", "3"});
        test::XSession::Window box;
        EXPECT_TRUE(waitUntil(
            [&] {
                for (const auto& w : windowsOf(viewer, "Halcyra"))
                    if (w.isDialog())
                        box = w;
                return box.id != 0;
            },
            5000))
            << x.stackText();
        return box;
    }

    void answer(const test::XSession::Window& box, const char* key) {
        xdotool({"windowactivate", "--sync", QString::number(box.id), "key", key});
    }

    // The simulator's channel emptied, as the circuit simulator does when its exercise closes.
    void simulatorClearsItsName() {
        SharedRegion name = memory->openOrCreate("AmplisName", 255).region;
        std::memset(name.data, 0, 255);
        memory->flush(name, 255);
        heldName = name; // held, so that the session's channels stay as the simulator left them
    }

    std::uint8_t byteOf(const char* channel) {
        SharedRegion r = memory->openOrCreate(channel, 1).region;
        const std::uint8_t value = r.data[0];
        memory->close(r);
        return value;
    }

    void TearDown() override {
        memory->close(heldName);
        ProgramRunFixture::TearDown();
    }

    SharedRegion heldName;
};

// The exercise ends (the simulator clears its name) while the floating window's quit question
// stands: the window stays until the question is answered, and the answer counts as given.
DESKTOP_TEST_F(ExerciseSessionTest, TheQuitQuestionOutlastsTheEndOfTheExercise) {
    QProcess& viewer = startCourse();
    openExercise(viewer);
    auto box = askToQuitFromTheFloatingWindow(viewer);
    ASSERT_NE(box.id, 0u);
    simulatorClearsItsName();
    ASSERT_FALSE(viewer.waitForFinished(2500)); // two watch ticks with the question open
    EXPECT_FALSE(windowsOf(viewer, "Return to text").empty());
    answer(box, "n");
    EXPECT_TRUE(waitUntil([&] { return windowsOf(viewer, "Return to text").empty(); }, 3000));
    EXPECT_EQ(viewer.state(), QProcess::Running);

    // Again, answered Yes: the course and the simulators are asked to end, and the viewer ends.
    memory->close(heldName);
    openExercise(viewer);
    box = askToQuitFromTheFloatingWindow(viewer);
    ASSERT_NE(box.id, 0u);
    simulatorClearsItsName();
    ASSERT_FALSE(viewer.waitForFinished(2500));
    // Held by the test: the last holder's close takes a channel away, and the simulator, once it
    // has read its flag and ended, may be the last but for the test.
    SharedRegion amplisEnd = memory->openOrCreate("AmplisEnd", 1).region;
    SharedRegion ladderonEnd = memory->openOrCreate("LadderonEnd", 1).region;
    answer(box, "y");
    ASSERT_TRUE(viewer.waitForFinished(5000));
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_EQ(amplisEnd.data[0], 1);
    EXPECT_EQ(ladderonEnd.data[0], 1);
    memory->close(amplisEnd);
    memory->close(ladderonEnd);
    EXPECT_TRUE(waitUntil([&] { return simulators().empty(); }, 5000)); // it ended on the flag
}

// No session starts with the requests of the one before it: neither after a normal end nor after
// the viewer and the simulator were killed outright.
TEST_F(ExerciseSessionTest, ANewSessionStartsWithEmptyChannels) {
    QProcess& killed = startCourse();
    openExercise(killed);
    endSimulators(SIGKILL);
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(5000));

    QProcess& second = startCourse();
    EXPECT_FALSE(waitForWindow(second, "Return to text", 2500));
    openExercise(second);
    auto box = askToQuitFromTheFloatingWindow(second);
    ASSERT_NE(box.id, 0u);
    answer(box, "y"); // a normal end: the simulator ends on the end flag
    ASSERT_TRUE(second.waitForFinished(5000));
    ASSERT_TRUE(waitUntil([&] { return simulators().empty(); }, 5000));

    QProcess& third = startCourse();
    EXPECT_FALSE(waitForWindow(third, "Return to text", 2500));
    EXPECT_EQ(amplisName(), "");
    EXPECT_EQ(byteOf("AmplisEnd"), 0); // cleared at start-up, as always
}

// A simulator that keeps running keeps the channels as they are, as on Windows: the next session
// finds its exercise open.
TEST_F(ExerciseSessionTest, ASimulatorRunningAcrossTheViewersEndKeepsItsExercise) {
    QProcess& first = startCourse();
    openExercise(first);
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    ASSERT_EQ(simulators().size(), 1u);

    QProcess& next = startCourse();
    EXPECT_TRUE(waitForWindow(next, "Return to text", 3000));
    EXPECT_EQ(amplisName(), exercise("zr0000"));
}
