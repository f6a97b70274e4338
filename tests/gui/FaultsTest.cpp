#include "ProgramRunFixture.h"
#include "ViewerFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <set>

using namespace halcyra;
using halcyra::test::waitUntil;

// What the user and the simulators see when the world around the viewer goes wrong.
class FaultsTest : public test::ViewerFixture {};

TEST_F(FaultsTest, TheServerStopsMidWalkAndComesBack) {
    CourseServer own(DEMO_COURSE_DIR);
    ASSERT_TRUE(own.start());
    const int port = own.port();
    auto v = makeViewer(own.courseAddress());
    openOnContents(*v);
    v->browser()->load(QUrl(QString::fromStdString(own.courseAddress() + "zr020003.zr")));
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); }));

    own.stop();
    v->findChild<QPushButton*>("cmdNext")->click();
    // The viewer's own page names the address and the failure; it stays up and asks nothing, logs
    // nothing, and keeps the links of the page before, so >> tries the same page again.
    ASSERT_TRUE(waitUntil([&] {
        return !v->browser()->page()->isLoading() && pageText(*v).contains("could not be shown") &&
               pageText(*v).contains("zr020004.zr");
    }));
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(v->nextLink(), own.courseAddress() + "zr020004.zr");
    EXPECT_EQ(historyBytes(), "\"zr020003.zr\"\r\n");

    CourseServer back(DEMO_COURSE_DIR);
    ASSERT_TRUE(back.start(port));
    v->findChild<QPushButton*>("cmdNext")->click();
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020004.zr"); }));
    EXPECT_TRUE(pageText(*v).contains("Voltage as electrical pressure"));
    v->findChild<QPushButton*>("cmdPrev")->click();
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); }));
    v->hide();
}

TEST_F(FaultsTest, HistoryThatCannotBeWrittenIsPassedOverSilently) {
    struct Case {
        const char* what;
        std::function<void()> breakLog;
    };
    const Case cases[] = {
        // A folder in the log's place: the log cannot be opened, even by the superuser.
        {"log cannot be opened", [&] { QDir().mkpath(QString::fromStdString(historyPath())); }},
        // A full disk: opening works, every write fails.
        {"disk full", [&] { QFile::link("/dev/full", QString::fromStdString(historyPath())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto v = makeViewer(course());
        openOnContents(*v);
        c.breakLog();
        for (const char* page : {"zr020003.zr", "zr020004.zr"}) {
            v->browser()->load(QUrl(QString::fromStdString(course() + page)));
            ASSERT_TRUE(waitUntil([&] { return settledOn(*v, page); }));
        }
        EXPECT_TRUE(pageText(*v).contains("Voltage as electrical pressure"));
        EXPECT_TRUE(boxes.shown.empty());
        v->hide();
        windows.reset();
        QDir(QString::fromStdString(historyPath())).removeRecursively();
        QFile::remove(QString::fromStdString(historyPath()));
    }
}

// Calc with no calculator found, or one that cannot be started: the trainee is told so in plain
// words; what an administrator sets is the log's (the program's own run checks that).
TEST_F(FaultsTest, ACalculatorThatCannotBeHadIsToldPlainly) {
    const struct {
        std::string calculator;
        std::string told;
    } cases[] = {
        {"", "No calculator is set up on this computer."},
        {"/nonexistent/calc", "The calculator \"/nonexistent/calc\" could not be started."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calculator);
        boxes.shown.clear();
        FrameServices services{boxes,        *starter, *activator, [&] { return c.calculator; },
                               std::nullopt, [] {}};
        QObject owner;
        startCalculator(services, &owner);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].prompt, c.told);
        EXPECT_EQ(boxes.shown[0].title, "Halcyra");
    }
}

// The real program in its real roles.
class FaultProcessTest : public test::ProgramRunFixture {
protected:
    FaultProcessTest() : ProgramRunFixture("fault") {}
};

TEST_F(FaultProcessTest, AFirstCopyKilledOutrightLeavesTheNextStartAFirstCopy) {
    QProcess& first = start({});
    ASSERT_TRUE(showsTheCourse(first));
    first.kill(); // SIGKILL: nothing of the course runs its end
    ASSERT_TRUE(first.waitForFinished(5000));

    QProcess& again = start({});
    ASSERT_TRUE(showsTheCourse(again));
    QProcess& copy = start({"lab1.ckt"});
    ASSERT_TRUE(copy.waitForFinished(20000));
    EXPECT_EQ(copy.exitCode(), 0);
    EXPECT_EQ(amplisName(), exercise("lab1.ckt"));
    EXPECT_EQ(again.state(), QProcess::Running);
}

TEST_F(FaultProcessTest, TwentySecondCopiesAtOnceEachEndAndTheCourseRunsOn) {
    QProcess& course = start({});
    ASSERT_TRUE(showsTheCourse(course));
    QProcess& simulator = start({"lab0.ckt"}); // starts the simulator and waits for its window
    ASSERT_TRUE(simulator.waitForFinished(20000));

    std::set<std::string> asked;
    std::vector<QProcess*> copies;
    for (int i = 1; i <= 20; ++i) {
        const QString file = QString("lab%1.ckt").arg(i);
        asked.insert(exercise(file.toStdString()));
        copies.push_back(&start({file}));
    }
    for (QProcess* copy : copies) {
        ASSERT_TRUE(copy->waitForFinished(30000));
        EXPECT_EQ(copy->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy->exitCode(), 0);
    }
    EXPECT_EQ(course.state(), QProcess::Running);
    // One whole request, never a mix of two.
    EXPECT_EQ(asked.count(amplisName()), 1u) << amplisName();
    EXPECT_EQ(simulators().size(), 1u); // one simulator
}

// A folder where the history log belongs is no log: a confirmed quit leaves it alone.
TEST_F(FaultsTest, AFolderInTheLogsPlaceOutlivesTheQuit) {
    auto v = makeViewer(course());
    openOnContents(*v);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(historyPath())));
    boxes.answerNext(mb::Yes);
    v->confirmQuit();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(QDir(QString::fromStdString(historyPath())).exists());
    v->hide();
}
