#include "Channels.h"
#include "InstanceLock.h"
#include "KeptLog.h"
#include "SessionProcesses.h"
#include "SharedMemory.h"
#include "ViewerFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/mman.h>

using namespace halcyra;
using halcyra::test::waitUntil;

// A course page asks for an exercise through a "halcyra-run:" link: a second copy of the program
// takes it to the simulator. This test process plays the running course and holds its lock.
class CourseRequestTest : public test::ViewerFixture {
protected:
    void SetUp() override {
        scope = "cr" + std::to_string(QCoreApplication::applicationPid());
        qputenv("HALCYRA_SESSION", QByteArray::fromStdString(scope));
        qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
        qputenv("APPDATA", (home.path() + "/appdata").toUtf8());
        qputenv("ProgramFiles", (home.path() + "/programs").toUtf8());
        QDir().mkpath(home.path() + "/programs/Orvenco/Ampliscope");
        QFile::link(QString(PROGRAM_DIR) + "/halcyra-sim",
                    home.path() + "/programs/Orvenco/Ampliscope/amplis");
        lock = makeSystemInstanceLock(home.path().toStdString(), scope);
        ASSERT_FALSE(lock->anotherCopyRunning());
        shared = makeSystemSharedMemory(scope);
        real = std::make_unique<Channels>(*shared, nullptr);
        real->open();
    }
    void TearDown() override {
        real->close();
        for (std::size_t i = 0; i < kChannelCount; ++i)
            ::shm_unlink(
                systemRegionName(::getuid(), scope, channelName(static_cast<Channel>(i))).c_str());
        test::endSession(scope);
        for (const char* name : {"HALCYRA_SESSION", "XDG_RUNTIME_DIR", "APPDATA", "ProgramFiles"})
            qunsetenv(name);
    }
    bool copyRunning(const std::string& commandLine) {
        for (pid_t pid : test::processesOfSession(scope))
            if (test::commandLineOf(pid).ends_with(" " + commandLine))
                return true;
        return false;
    }
    // True once clicked: the page holds such a link.
    QVariant clickFirstRunLink(ViewerWindow& v) {
        return evaluate(v, "document.querySelector(\"a[href^='halcyra-run:']\").click(); true");
    }

    std::string scope;
    std::unique_ptr<InstanceLock> lock;
    std::unique_ptr<SharedMemory> shared;
    // Declared after shared, so it is destroyed before the memory it was built on.
    std::unique_ptr<Channels> real;
};

TEST_F(CourseRequestTest, AnExerciseLinkReachesTheSimulator) {
    auto v = makeViewer(course());
    openOnContents(*v);
    v->browser()->load(QUrl(QString::fromStdString(course() + "zr070004.zr")));
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr070004.zr"); }));
    // Taken once the page has settled, so any later rise would come from the click.
    const int handled = v->pagesHandled();
    clickFirstRunLink(*v);
    ASSERT_TRUE(waitUntil([&] { return real->exerciseNamePresent(); }, 15000));
    // The course stays where it was: the page on show is not handled again, nor logged again.
    EXPECT_EQ(v->currentPage(), "zr070004.zr");
    auto activator = makeSystemWindowActivator();
    EXPECT_TRUE(waitUntil([&] { return activator->activateByTitle("Ampliscope"); }, 15000));
    // The copy ends by itself once its watchdog has seen the simulator's window.
    EXPECT_TRUE(waitUntil([&] { return !copyRunning("motor07.ckt"); }, 15000));
    EXPECT_EQ(v->pagesHandled(), handled);
    EXPECT_EQ(historyBytes(), "\"zr070004.zr\"\r\n");
    EXPECT_EQ(v->windowTitle(), "Halcyra - Module 7");
    v->hide();
}

// The link is followed (the request reaches the program) and refused, naming the page's origin:
// no copy is started, and nothing reaches the simulator.
TEST_F(CourseRequestTest, ALinkOnAPageFromElsewhereIsRefused) {
    auto v = makeViewer(course());
    openOnContents(*v);
    const int handled = v->pagesHandled();
    v->browser()->setHtml("<a href='halcyra-run:lab.ckt'>run</a>", QUrl("http://example.invalid/"));
    ASSERT_TRUE(waitUntil([&] { return v->pagesHandled() > handled; }));
    const test::KeptLog log("halcyra.viewer");
    ASSERT_EQ(clickFirstRunLink(*v), QVariant(true));
    ASSERT_TRUE(waitUntil([&] {
        return log.contains("refused a request from outside the course: http://example.invalid");
    })) << log.text().toStdString();
    EXPECT_FALSE(copyRunning("lab.ckt"));
    EXPECT_FALSE(real->exerciseNamePresent());
    v->hide();
}
