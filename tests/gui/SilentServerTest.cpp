#include "LoadWatch.h"
#include "ProgramRunFixture.h"
#include "ScriptedCourseServer.h"
#include "ViewerFixture.h"
#include "WindowActivation.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>

using namespace halcyra;
using halcyra::test::waitUntil;

// A course server that takes the request and sends nothing (stopped, or cut off), or sends the
// course's pages as something else than web pages: the trainee always sees what the viewer waits
// for, can stop it, and gets an explanation in place of a page that does not come.
class SilentServerTest : public test::ViewerFixture {
protected:
    SilentServerTest() { pageWaitMs = 2000; }
    void SetUp() override { ASSERT_TRUE(own.start()); }

    static bool shows(ViewerWindow& v, const QString& text) {
        return v.isVisible() && !v.browser()->page()->isLoading() && pageText(v).contains(text);
    }
    static bool noticeShows(ViewerWindow& v, const QString& text) {
        const QLabel* notice = v.loadWatch().notice();
        return notice->isVisible() && notice->text().contains(text);
    }
    // The explanation's "Try again", as the trainee clicks it.
    static void tryAgain(ViewerWindow& v) {
        evaluate(v, "document.querySelector('a').click(); true");
        waitUntil([&] { return v.loadWatch().loading(); });
    }
    QString address(const std::string& page) const {
        return QString::fromStdString(own.courseAddress() + page);
    }

    test::ScriptedCourseServer own{DEMO_COURSE_DIR};
};

// The first page does not come: the window shows after a moment, saying whom it connects to; the
// page is explained when it is overdue, at the start and after each "Try again", which asks for the
// class's contents page (never the course's bare address, which a server forwards to its first
// contents page); Escape gives the page up; F5 asks for it anew once the server answers.
TEST_F(SilentServerTest, TheFirstPageThatDoesNotComeIsExplainedWhereverItWasAskedFor) {
    own.hold(true);
    settingsNotes = {"No setting names the course, so the viewer tried its built-in address."};
    logFile = "/home/trainee/.local/state/halcyra/viewer.log";
    auto* v = makeViewer(own.courseAddress());
    windows->open();
    // After a moment, well within the half minute it took, not once the page came.
    ASSERT_TRUE(waitUntil([&] { return v->isVisible(); }, 5000));
    EXPECT_EQ(v->windowTitle(), "Halcyra"); // the title a second start brings forward
    EXPECT_TRUE(noticeShows(*v, "Connecting to " + address("zrg.zr")));

    ASSERT_TRUE(waitUntil([&] { return shows(*v, "could not be shown"); }));
    const QString explained = pageText(*v);
    EXPECT_TRUE(explained.contains(address("zrg.zr"))) << explained.toStdString();
    EXPECT_TRUE(explained.contains("sent nothing for 2 seconds")) << explained.toStdString();
    EXPECT_TRUE(explained.contains(QString::fromStdString(settingsNotes[0])));
    EXPECT_TRUE(explained.contains(QString::fromStdString(logFile)));
    EXPECT_FALSE(v->loadWatch().notice()->isVisible());

    // No page has given a previous or next page: << and >> open nothing.
    key(*v, Qt::Key_PageUp);
    key(*v, Qt::Key_PageDown);
    pause(300);
    EXPECT_FALSE(v->loadWatch().loading());
    EXPECT_TRUE(shows(*v, "could not be shown"));

    // Try again that does not come either: explained again, never a blank page.
    const int handled = v->pagesHandled();
    tryAgain(*v);
    ASSERT_TRUE(waitUntil(
        [&] { return v->pagesHandled() > handled && shows(*v, "sent nothing for 2 seconds"); }));

    // Escape gives up the page on its way, once the notice says it is loading.
    tryAgain(*v);
    ASSERT_TRUE(waitUntil([&] { return noticeShows(*v, "Connecting to " + address("zrg.zr")); }));
    key(*v, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shows(*v, "stopped (Escape)"); }))
        << pageText(*v).toStdString();
    EXPECT_FALSE(v->loadWatch().notice()->isVisible());

    own.hold(false);
    key(*v, Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); })) << v->currentPage();
    EXPECT_EQ(historyBytes(), "\"zrg.zr\"\r\n");
    v->hide();
}

// Mid-session the server stops answering: after a moment the page still on show says that the next
// one is loading and that Escape stops it; overdue, it is explained in its place, where << leads
// back to the page the trainee was on, also while a "Try again" is on its way.
TEST_F(SilentServerTest, APageThatStopsComingMidSessionIsExplainedAndPageUpLeadsBack) {
    auto* v = makeViewer(own.courseAddress());
    openOnContents(*v);
    v->navigate(own.courseAddress() + "zr020003.zr");
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); }));
    std::remove(historyPath().c_str());

    own.hold(true);
    key(*v, Qt::Key_PageDown);
    ASSERT_TRUE(waitUntil([&] { return noticeShows(*v, "Loading " + address("zr020004.zr")); }));
    EXPECT_TRUE(v->loadWatch().notice()->text().contains("Escape"));
    EXPECT_EQ(v->currentPage(), "zr020003.zr");
    ASSERT_TRUE(waitUntil([&] {
        return shows(*v, "could not be shown") && pageText(*v).contains(address("zr020004.zr"));
    }));

    tryAgain(*v);
    key(*v, Qt::Key_PageUp);
    own.hold(false);
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); })) << v->currentPage();
    EXPECT_EQ(historyBytes(), "\"zr020003.zr\"\r\n");
    v->hide();
}

// A server that does not know the course's pages sends them as text, or as a file to keep: the
// viewer names the type and what the server must send, instead of showing the page's markup (or
// nothing). Once the server is mended, the web engine's copy is only confirmed by the server (the
// file is unchanged), so loading the page again shows the same; F5 fetches it anew. F5 on a page
// fetches it anew too, and is no second visit.
TEST_F(SilentServerTest, ACoursePageThatComesAsSomethingElseIsNamedAndF5FetchesItAnew) {
    for (const QByteArray type : {"text/plain", "application/octet-stream"}) {
        SCOPED_TRACE(type.toStdString());
        test::ScriptedCourseServer wrong(DEMO_COURSE_DIR);
        ASSERT_TRUE(wrong.start());
        wrong.sendPagesAs(type);
        const std::string page = wrong.courseAddress() + "zrg.zr";
        auto* v = makeViewer(wrong.courseAddress());
        windows->open();
        ASSERT_TRUE(waitUntil([&] { return shows(*v, "not as a web page"); }));
        EXPECT_TRUE(pageText(*v).contains("as " + type)) << pageText(*v).toStdString();
        EXPECT_TRUE(pageText(*v).contains(QString::fromStdString(page)));
        EXPECT_EQ(historyBytes(), "");

        wrong.sendPagesAs("text/html");
        if (type == "text/plain") {
            const int handled = v->pagesHandled();
            tryAgain(*v);
            ASSERT_TRUE(waitUntil(
                [&] { return v->pagesHandled() > handled && shows(*v, "not as a web page"); }));
        }
        key(*v, Qt::Key_F5);
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); })) << v->currentPage();
        const int handled = v->pagesHandled();
        key(*v, Qt::Key_F5);
        ASSERT_TRUE(
            waitUntil([&] { return v->pagesHandled() > handled && settledOn(*v, "zrg.zr"); }));
        EXPECT_EQ(historyBytes(), "\"zrg.zr\"\r\n");
        v->hide();
        windows.reset();
        std::remove(historyPath().c_str());
    }
}

// The real program, as a trainee starts it, against a server that takes requests and answers when
// the test says.
class SilentServerProcessTest : public test::ProgramRunFixture {
protected:
    SilentServerProcessTest() : ProgramRunFixture("silent") {}
    void SetUp() override {
        ProgramRunFixture::SetUp();
        ASSERT_TRUE(own.start());
    }
    QProcess& startOn(const std::string& course) {
        processes.push_back(std::make_unique<QProcess>());
        QProcess& p = *processes.back();
        QProcessEnvironment env = environment();
        env.insert("HALCYRA_COURSE", QString::fromStdString(course));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(VIEWER_BINARY, {});
        return p;
    }
    static bool logged(QProcess& p, QByteArray& log, const QByteArray& line) {
        return waitUntil(
            [&] {
                log += p.readAll();
                return log.contains(line);
            },
            10000);
    }

    test::ScriptedCourseServer own{DEMO_COURSE_DIR};
};

// Waiting for a server that does not answer, the course's window is there at once (well under the
// half minute the first page may take), saying whom it connects to, and a second start brings it
// forward over another program's window.
TEST_F(SilentServerProcessTest, AWaitingCourseShowsAtOnceAndASecondStartBringsItForward) {
    own.hold(true);
    QProcess& course = startOn(own.courseAddress());
    QByteArray log;
    ASSERT_TRUE(logged(
        course, log, "connecting to " + QByteArray::fromStdString(own.courseAddress()) + "zrg.zr"))
        << log.toStdString();
    ASSERT_TRUE(waitForWindow(course, "Halcyra", 10000)) << x.stackText();
    const std::uint32_t window = windowsOf(course, "Halcyra").at(0).id;

    // Another program comes in front (asked again every half second until it is: the course's
    // window may still be settling).
    QWidget other;
    other.setWindowTitle("Another program");
    other.setGeometry(300, 200, 600, 400);
    other.show();
    const auto activator = makeSystemWindowActivator();
    QElapsedTimer sinceAsked;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (x.activeWindow() == other.winId())
                return true;
            if (!sinceAsked.isValid() || sinceAsked.elapsed() >= 500) {
                activator->activateByTitle("Another program");
                sinceAsked.start();
            }
            return false;
        },
        10000))
        << x.stackText();

    QProcess& second = start({});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return x.activeWindow() == window; }, 5000)) << x.stackText();
    EXPECT_EQ(course.state(), QProcess::Running);
}

// Mid-session the server stops answering (keys through the X server): Page Down shows that the
// page is loading, Escape stops it, and the next key works at once once the server answers, with
// nothing of the stopped page logged.
TEST_F(SilentServerProcessTest, KeysWhileTheServerIsStoppedShowTheLoadAndEscapeStopsIt) {
    QProcess& course = startOn(own.courseAddress());
    QByteArray log;
    ASSERT_TRUE(showsTheCourse(course, &log));
    ASSERT_NE(activeViewer(course), 0u);

    own.hold(true);
    QProcess::execute("xdotool", {"key", "Next"});
    ASSERT_TRUE(logged(course, log, "still loading")) << log.toStdString();
    QProcess::execute("xdotool", {"key", "Escape"});
    ASSERT_TRUE(logged(course, log, "stopped loading")) << log.toStdString();

    own.hold(false);
    QProcess::execute("xdotool", {"key", "Prior"});
    ASSERT_TRUE(logged(course, log, "completed zr140007.zr")) << log.toStdString();
    QFile history(home.path() + "/appdata/Orvenco/ZR/history.zr");
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_EQ(history.readAll().toStdString(), "\"zrg.zr\"\r\n\"zr140007.zr\"\r\n");
}
