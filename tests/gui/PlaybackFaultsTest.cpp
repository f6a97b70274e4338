#include "FootNotice.h"
#include "HeldCourseServer.h"
#include "PlaybackFixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <csignal>

using namespace halcyra;
using halcyra::test::DamagedCourse;
using halcyra::test::waitUntil;

// Media that cannot be played, and players that fail.
class PlaybackFaultsTest : public test::PlaybackFixture {
protected:
    void SetUp() override {
        mediaLog().clear();
        previousHandler = qInstallMessageHandler(keepMediaLog);
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler);
        qunsetenv("HALCYRA_TEST_PLAYER");
    }
    static std::string logText() { return mediaLog().join('\n').toStdString(); }

    // A click through the X server where the trainee sees the video view's words.
    static void clickOn(QWidget* widget) {
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                      "click", "1"});
    }

    QtMessageHandler previousHandler = nullptr;
};

// A video that cannot be played says so in its view, in the picture's place: the page that linked
// it comes back behind the view meanwhile, and the view closes by itself a few seconds later, or
// at once at a click or Escape; the log names the video's address and why. Through the real
// player, whatever the fault: the file's bytes, its server, or its absence.
TEST_F(PlaybackFaultsTest, AVideoThatCannotBePlayedSaysSoAndThePageComesBack) {
    DamagedCourse files;
    const QByteArray document =
        "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << >>\n%%EOF\n";
    files.put("c99/fig9901.avi", test::noiseBytes(200000));
    files.put("c99/fig9902.avi", "");
    files.put("c99/fig9904.avi", document + test::noiseBytes(4000));
    files.put("c99/fig9905.avi", test::garbledAndCut(test::demoVideo()));
    CourseServer filesServer(files.path());
    ASSERT_TRUE(filesServer.start());
    DamagedCourse whole; // served whole, but by a server that fails half way
    whole.put("c99/fig9901.avi", test::demoVideo());
    whole.put("fig9902.zr", "<html><body></body></html>");
    whole.put("c99/fig9902.avi", test::demoVideo());
    test::HeldCourseServer failingServer(whole.path());
    for (const char* trigger : {"fig9902.zr", "fig9903.zr", "fig9904.zr", "fig9905.zr"})
        files.put(trigger, "<html><body></body></html>");

    enum class Close { Itself, Click, Escape };
    enum class Server { Whole, StopsHalfWay, DropsHalfWay };
    const struct {
        const char* what;
        std::string course;
        const char* trigger;
        Close close;
        Server server = Server::Whole;
        QString why = {}; // how the log's reason begins, where the viewer words it
    } cases[] = {
        {"random bytes", filesServer.courseAddress(), "fig9901.zr", Close::Itself},
        {"an empty file", filesServer.courseAddress(), "fig9902.zr", Close::Escape},
        {"no such file (404)", filesServer.courseAddress(), "fig9903.zr", Close::Click},
        {"a type no plugin reads", filesServer.courseAddress(), "fig9904.zr", Close::Escape},
        {"garbled and cut short", filesServer.courseAddress(), "fig9905.zr", Close::Click,
         Server::Whole, "it ended at "},
        {"the server stops sending half way", failingServer.courseAddress(), "fig9901.zr",
         Close::Itself, Server::StopsHalfWay},
        {"the server drops the connection half way", failingServer.courseAddress(), "fig9902.zr",
         Close::Escape, Server::DropsHalfWay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mediaLog().clear();
        auto v = makeViewer(c.course);
        openOnContents(*v);
        record(*v);
        QElapsedTimer saidSo; // from the moment the view said so
        QObject::connect(&linkedPlayback(*v), &Playback::videoCannotBePlayed, v,
                         [&] { saidSo.start(); });
        const std::string file = "c99/" + std::string(c.trigger, 7) + ".avi";
        const QString address = QString::fromStdString(c.course + file);
        if (c.server != Server::Whole)
            failingServer.hold(file, test::HeldCourseServer::Hold::PartOfTheFile);
        follow(*v, c.course, c.trigger);
        ASSERT_TRUE(waitUntil([&] { return !recorded->empty(); }, 10000));
        EXPECT_EQ(recorded->front(), "opened");
        if (c.server == Server::DropsHalfWay) { // while the video plays what it has
            ASSERT_TRUE(waitUntil([&] { return failingServer.holding() > 0; }, 5000));
            failingServer.drop();
        }
        // The stalled ones are found out by the first look, nine seconds after the view opened.
        ASSERT_TRUE(waitUntil([&] { return recorded->back() == "cannot play"; }, 15000))
            << recorded->back() << "; " << describePlayer(*v) << "\n"
            << logText();
        EXPECT_EQ(std::count(recorded->begin(), recorded->end(), "playing"), 0);
        EXPECT_TRUE(backdrop(*v)->isVisible());
        EXPECT_TRUE(message(*v)->isVisible());
        EXPECT_EQ(message(*v)->text(),
                  "This video cannot be played.\nThe page comes back in a moment.");
        EXPECT_FALSE(picture(*v)->isVisible()) << "the picture's window stands over the words";
        EXPECT_FALSE(playing(*v));
        EXPECT_TRUE(logSaysCannotPlay(address, c.why)) << logText();
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }, 4000))
            << "the page did not come back behind the view";

        switch (c.close) {
        case Close::Itself:
            ASSERT_TRUE(
                waitUntil([&] { return !backdrop(*v)->isVisible(); }, kCannotPlayShownMs + 3000));
            // (the leeway of a coarse timer)
            EXPECT_GE(saidSo.elapsed(), kCannotPlayShownMs * 9 / 10) << "the words went too soon";
            break;
        case Close::Click:
            clickOn(message(*v));
            ASSERT_TRUE(waitUntil([&] { return !backdrop(*v)->isVisible(); }, 3000));
            break;
        case Close::Escape:
            QProcess::execute("xdotool", {"key", "Escape"});
            ASSERT_TRUE(waitUntil([&] { return !backdrop(*v)->isVisible(); }, 3000));
            break;
        }
        EXPECT_FALSE(message(*v)->isVisible());
        EXPECT_FALSE(picture(*v)->isVisible());
        EXPECT_TRUE(mediaLog().contains("video view closed: " + address)) << logText();
        EXPECT_TRUE(boxes.shown.empty());
        pause(1000); // no late look or close comes after
        EXPECT_EQ(recorded->back(), "cannot play");
        EXPECT_TRUE(settledOn(*v, "zrg.zr")) << v->currentPage();
        failingServer.release();
        v->hide();
    }
}

// A narration that cannot be played says so in a band at the foot of the page, which goes by
// itself a few seconds later; nothing else is shown, and the log names its address and why.
TEST_F(PlaybackFaultsTest, ANarrationThatCannotBePlayedSaysSoAtTheFootOfThePage) {
    DamagedCourse course;
    course.put("v99noise.zr", "<html><body></body></html>");
    course.put("c99/v99noise.wav", test::noiseBytes(100000));
    CourseServer server(course.path());
    ASSERT_TRUE(server.start());
    auto v = makeViewer(server.courseAddress());
    openOnContents(*v);
    const auto shownAt = [&](QPoint at) {
        return v->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    QElapsedTimer shown; // from the moment the notice was shown
    QObject::connect(&linkedPlayback(*v), &Playback::narrationCannotBePlayed, v,
                     [&] { shown.start(); });
    for (const char* trigger : {"v99intro.zr", "v99noise.zr"}) { // missing, and random bytes
        SCOPED_TRACE(trigger);
        mediaLog().clear();
        const QLabel* notice = linkedPlayback(*v).narrationNotice().label();
        follow(*v, server.courseAddress(), trigger);
        ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }, 10000)) << logText();
        EXPECT_EQ(notice->text(), "This narration cannot be played.");
        const QString address = QString::fromStdString(server.courseAddress()) + "c99/" +
                                QString(trigger).chopped(3) + ".wav";
        EXPECT_TRUE(logSaysCannotPlay(address)) << logText();
        // across the foot of the window, over the page, where the trainee sees it
        EXPECT_EQ(notice->geometry().bottom(), v->height() - 1);
        EXPECT_EQ(notice->width(), v->width());
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }, 4000));
        EXPECT_EQ(shownAt(notice->mapToGlobal(QPoint(5, notice->height() / 2))).name(), "#fff4c2");
        EXPECT_FALSE(backdrop(*v)->isVisible());
        EXPECT_FALSE(playing(*v));
        ASSERT_TRUE(waitUntil([&] { return !notice->isVisible(); }, FootNotice::kShownMs + 3000));
        EXPECT_GE(shown.elapsed(), FootNotice::kShownMs * 9 / 10) << "the notice went too soon";
    }
    EXPECT_TRUE(boxes.shown.empty());
    v->hide();
}

// A narration asked for while the video view says that its video cannot be played (a simulator
// asks for one through the end watch) takes the view's place: the words go at once, not a few
// seconds later with the narration.
TEST_F(PlaybackFaultsTest, ANarrationOverTheWordsOfAVideoThatCannotBePlayedPlaysOn) {
    DamagedCourse missingVideo;
    QFile::copy(QString(DEMO_COURSE_DIR) + "/zr_cbt/zr/c05/v05intro.wav", // 15 s long
                QString::fromStdString(missingVideo.path()) + "/zr_cbt/zr/c99/v99intro.wav");
    CourseServer server(missingVideo.path());
    ASSERT_TRUE(server.start());
    auto v = makeViewer(server.courseAddress());
    openOnContents(*v);
    record(*v);
    follow(*v, server.courseAddress(), "fig9901.zr");
    ASSERT_TRUE(
        waitUntil([&] { return !recorded->empty() && recorded->back() == "cannot play"; }, 10000))
        << logText();
    v->playback().playNarration("99", "v99intro");
    EXPECT_FALSE(backdrop(*v)->isVisible());
    EXPECT_FALSE(message(*v)->isVisible());
    ASSERT_TRUE(waitUntil([&] { return playing(*v); }, 5000)) << logText();
    pause(kCannotPlayShownMs + 500);
    EXPECT_TRUE(playing(*v)) << "the narration went with the words";
    v->stopMedia();
    v->hide();
}

// A video made ready that fails while its page is on its way (a file not there) is not the one
// that plays, its failure heard by nobody: a player started for the page says it, and the view
// says at once that the video cannot be played.
TEST_F(PlaybackFaultsTest, AVideoMadeReadyThatFailedMeanwhileSaysSoAtOnce) {
    playerProgram = TEST_PLAYER_BINARY;
    qputenv("HALCYRA_TEST_PLAYER", "fail"); // it says so and lingers, as a real one does a moment
    test::HeldCourseServer server(DEMO_COURSE_DIR);
    auto v = makeViewer(server.courseAddress());
    openOnContents(*v);
    record(*v);
    server.hold("fig0701.zr", test::HeldCourseServer::Hold::Nothing);
    follow(*v, server.courseAddress(), "fig0701.zr");
    ASSERT_TRUE(waitUntil(
        [&] {
            const PlayerProcess* ready = linkedPlayback(*v).readyVideo();
            return ready && ready->report().over();
        },
        10000));
    server.release();
    EXPECT_TRUE(
        waitUntil([&] { return !recorded->empty() && recorded->back() == "cannot play"; }, 5000))
        << recorded->size() << " events, the last " << (recorded->empty() ? "" : recorded->back());
    EXPECT_EQ(*recorded, (std::vector<std::string>{"opened", "cannot play"}));
    EXPECT_TRUE(message(*v)->isVisible());
    v->stopMedia();
    playerProgram.clear();
    v->hide();
}

// A player that fails takes only itself down, whether it crashes in the middle of a video, stops
// answering, or cannot be started at all: the view says at once that the video cannot be played,
// as for a medium at fault, the log says why, the player's process is gone, and the viewer goes on
// (the pages turn, and the next video plays).
TEST_F(PlaybackFaultsTest, APlayerThatFailsTakesOnlyItselfDown) {
    const struct {
        const char* what;
        std::string program;
        const char* mode; // what the test player does
        QString why;      // in the log after "cannot play ADDRESS : "
        bool boxShown;
    } cases[] = {
        {"crashes", TEST_PLAYER_BINARY, "crash", "the player crashed", false},
        {"stops answering", TEST_PLAYER_BINARY, "hang",
         QString("the player stopped answering for %1 s and was ended")
             .arg(PlayerProcess::kSilenceMs / 1000),
         false},
        {"cannot be started", "/nonexistent/halcyra-player", "",
         "the player program /nonexistent/halcyra-player cannot be started", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mediaLog().clear();
        boxes.shown.clear();
        playerProgram = c.program;
        qputenv("HALCYRA_TEST_PLAYER", c.mode);
        auto v = makeViewer(course());
        openOnContents(*v);
        record(*v);
        qint64 pid = 0;
        QObject::connect(&linkedPlayback(*v), &Playback::videoViewOpened, [&] {
            QTimer::singleShot(0, [&] {
                if (const PlayerProcess* p = linkedPlayback(*v).player())
                    pid = p->processId();
            });
        });
        follow(*v, course(), "fig0701.zr");
        ASSERT_TRUE(waitUntil(
            [&] { return !recorded->empty() && recorded->back() == "cannot play"; }, 15000))
            << logText();
        EXPECT_EQ(*recorded, (std::vector<std::string>{"opened", "cannot play"}));
        EXPECT_TRUE(message(*v)->isVisible());
        EXPECT_FALSE(picture(*v)->isVisible());
        EXPECT_FALSE(playing(*v));
        const QString address = QString::fromStdString(course()) + "c07/fig0701.avi";
        EXPECT_TRUE(logSaysCannotPlay(address, c.why)) << logText();
        if (!c.program.starts_with("/nonexistent")) {
            EXPECT_TRUE(waitUntil([&] { return processGone(pid); }, 3000)) << pid;
        }
        ASSERT_EQ(boxes.shown.size(), c.boxShown ? 1u : 0u);
        if (c.boxShown) {
            EXPECT_TRUE(boxes.shown[0].prompt.starts_with("Videos and narration cannot be played"))
                << boxes.shown[0].prompt;
        }
        key(*v, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        EXPECT_FALSE(backdrop(*v)->isVisible());
        EXPECT_TRUE(mediaLog().contains("video view closed: " + address));

        // The viewer goes on.
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }));
        const int handled = v->pagesHandled();
        key(*v, Qt::Key_PageDown);
        ASSERT_TRUE(waitUntil([&] { return v->pagesHandled() > handled; }));
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "mod01g.zr"); }))
            << "on " << v->currentPage() << (v->isMaximized() ? "" : ", not maximised")
            << (v->browser()->page()->isLoading() ? ", loading" : "");
        if (!c.boxShown) { // the test player is the real one again
            qunsetenv("HALCYRA_TEST_PLAYER");
            mediaLog().clear();
            follow(*v, course(), "fig0201.zr");
            const QString next =
                "first picture of " + QString::fromStdString(course()) + "c02/fig0201.avi";
            EXPECT_TRUE(waitUntil([&] { return playing(*v) && mediaLog().contains(next); }, 10000))
                << logText();
            v->stopMedia();
        }
        v->hide();
    }
    playerProgram.clear();
}

// A player that does not end when the trainee closes its video is ended by the viewer: the view
// closes at once all the same, and the process is gone after the grace it is given.
TEST_F(PlaybackFaultsTest, APlayerThatDoesNotEndWhenAskedIsEnded) {
    playerProgram = TEST_PLAYER_BINARY;
    qputenv("HALCYRA_TEST_PLAYER", "hang");
    auto v = makeViewer(course());
    openOnContents(*v);
    follow(*v, course(), "fig0701.zr");
    ASSERT_TRUE(waitUntil([&] { return backdrop(*v)->isVisible() && playing(*v); }, 10000));
    const qint64 pid = linkedPlayback(*v).player()->processId();
    key(*v, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    EXPECT_FALSE(backdrop(*v)->isVisible());
    EXPECT_FALSE(playing(*v));
    EXPECT_FALSE(processGone(pid)); // it ignores the request
    EXPECT_TRUE(waitUntil([&] { return processGone(pid); }, PlayerProcess::kStopGraceMs + 3000));
    const QString address = QString::fromStdString(course()) + "c07/fig0701.avi";
    EXPECT_TRUE(mediaLog().contains("the player did not end when asked and was ended after "
                                    "playing " +
                                    address))
        << logText();
    playerProgram.clear();
    v->hide();
}
