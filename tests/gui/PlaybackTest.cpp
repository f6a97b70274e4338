#include "HeldCourseServer.h"
#include "PlaybackFixture.h"

#include <algorithm>
#include <csignal>
#include <functional>

#include <QDir>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QTimer>

using namespace halcyra;
using halcyra::test::DamagedCourse;
using halcyra::test::waitUntil;

class PlaybackTest : public test::PlaybackFixture {};

TEST_F(PlaybackTest, AShortVideoPlaysOverTheBackdropAndTheFirstLookAfterTheDelayClosesIt) {
    auto v = makeViewer(course());
    openOnContents(*v);
    record(*v);
    QElapsedTimer clock;
    clock.start();
    follow(*v, course(), "title.zr");
    ASSERT_TRUE(waitUntil([&] { return backdrop(*v)->isVisible() && playing(*v); }, 10000));
    const qint64 player = linkedPlayback(*v).player()->processId();
    EXPECT_EQ(linkedPlayback(*v).source(), course() + "/zr/title.avi");
    EXPECT_EQ(backdrop(*v)->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_TRUE(picture(*v)->isVisible());
    EXPECT_EQ(picture(*v)->geometry(), QRect(384, 50, 1152, 756));
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); })); // the browser went back

    // What the trainee sees: the video's picture in the player's place, black all around it over
    // the page and the toolbar.
    const auto shownAt = [&](QPoint at) {
        return v->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    const QPoint inPicture = picture(*v)->mapToGlobal(QPoint(1152 / 2, 756 / 2));
    const QPoint onPage = v->mapToGlobal(QPoint(100, 900)),
                 onToolbar = v->mapToGlobal(QPoint(5, 5));
    EXPECT_TRUE(waitUntil(
        [&] { return shownAt(inPicture) != Qt::black && shownAt(onPage) == Qt::black; }, 5000))
        << shownAt(inPicture).name().toStdString() << " " << shownAt(onPage).name().toStdString();
    EXPECT_EQ(shownAt(onToolbar), Qt::black) << "the toolbar shows through";
    // a picture of the video over the backdrop, for a person to look at
    waitUntil([&] { return clock.elapsed() > 3000; });
    v->screen()->grabWindow(0).save(QDir::currentPath() + "/video-playing.png");

    ASSERT_TRUE(waitUntil([&] { return !backdrop(*v)->isVisible(); }, 15000)) << describePlayer(*v);
    // The five-second video ends before the watch begins (on a busy machine the player may still
    // be on its way to the end, not playing either); the one look after the delay closes it.
    std::vector<std::string> looks = *recorded;
    const auto ended = std::find(looks.begin(), looks.end(), "ended");
    if (ended != looks.end()) {
        EXPECT_LT(ended - looks.begin(),
                  std::find(looks.begin(), looks.end(), "watch") - looks.begin());
        looks.erase(ended);
    }
    EXPECT_EQ(looks, (std::vector<std::string>{"opened", "watch", "not playing", "closed"}));
    EXPECT_FALSE(picture(*v)->isVisible());
    EXPECT_FALSE(timer(*v, "TimerAVI")->isActive());
    // The player ended with its medium, and the media framework never came into the viewer.
    EXPECT_TRUE(waitUntil([&] { return processGone(player); }, 3000));
    EXPECT_FALSE(loadsLibrary("libgstreamer")) << "the viewer loaded the media framework";
    v->hide();
}

TEST_F(PlaybackTest, AClickOnTheBackdropOrEscapeClosesTheViewAtOnce) {
    auto v = makeViewer(course());
    openOnContents(*v);
    follow(*v, course(), "fig0701.zr");
    ASSERT_TRUE(waitUntil([&] { return backdrop(*v)->isVisible() && playing(*v); }, 10000));
    EXPECT_EQ(linkedPlayback(*v).source(), course() + "c07/fig0701.avi");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(backdrop(*v), &press);
    EXPECT_FALSE(backdrop(*v)->isVisible());
    EXPECT_FALSE(picture(*v)->isVisible());
    EXPECT_FALSE(playing(*v));

    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }));
    follow(*v, course(), "fig0201.zr");
    ASSERT_TRUE(waitUntil([&] { return backdrop(*v)->isVisible() && playing(*v); }, 10000));
    key(*v, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    EXPECT_FALSE(backdrop(*v)->isVisible());
    EXPECT_FALSE(playing(*v));
    // the wait inside the video start still enables the delay; its ticks find nothing to close
    ASSERT_TRUE(waitUntil(
        [&] { return !timer(*v, "TimerPREavi")->isActive() && !timer(*v, "TimerAVI")->isActive(); },
        12000));
    EXPECT_FALSE(backdrop(*v)->isVisible());
    v->hide();
}

TEST_F(PlaybackTest, ANarrationShowsNothingAndStartsNoWatch) {
    auto v = makeViewer(course());
    openOnContents(*v);
    follow(*v, course(), "v05intro.zr");
    ASSERT_TRUE(waitUntil([&] { return playing(*v); }, 10000));
    EXPECT_EQ(linkedPlayback(*v).source(), course() + "c05/v05intro.wav");
    EXPECT_FALSE(backdrop(*v)->isVisible());
    EXPECT_FALSE(picture(*v)->isVisible());
    EXPECT_FALSE(timer(*v, "TimerPREavi")->isActive());
    EXPECT_FALSE(timer(*v, "TimerAVI")->isActive());
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }));
    v->playback().stopMedia();
    v->hide();
}

// A video or a narration goes back to the page that linked it: that page is shown again, its links
// read again, but it was visited once and the history holds it once.
TEST_F(PlaybackTest, ThePageAVideoOrNarrationReturnsToIsNoNewVisit) {
    auto v = makeViewer(course());
    openOnContents(*v);
    v->navigate(course() + "zr020003.zr");
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); }));
    int returns = 0;
    QObject::connect(v, &ViewerWindow::pageHandled,
                     [&](const QString& page) { returns += page == "zr020003.zr"; });
    const struct {
        const char* trigger;
        const char* medium;
    } plays[] = {
        {"title.zr", "title.avi"}, {"v02intro.zr", "v02intro.wav"}, {"fig0201.zr", "fig0201.avi"}};
    for (const auto& p : plays) {
        SCOPED_TRACE(p.trigger);
        const int before = returns;
        follow(*v, course(), p.trigger);
        ASSERT_TRUE(waitUntil([&] {
            return linkedPlayback(*v).source().ends_with(p.medium) && returns > before &&
                   settledOn(*v, "zr020003.zr");
        }));
        v->stopMedia();
    }
    EXPECT_EQ(historyBytes(), "\"zr020003.zr\"\r\n");
    key(*v, Qt::Key_PageDown); // the links read again on the way back lead on
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020004.zr"); }));
    EXPECT_EQ(historyBytes(), "\"zr020003.zr\"\r\n\"zr020004.zr\"\r\n");
    v->hide();
}

// While a trigger page is on its way its video is made ready (its player started, the video
// fetched and its first picture decoded), unseen and unheard; the moment the page has come the
// same player plays it.
TEST_F(PlaybackTest, AVideoIsMadeReadyWhileItsPageComesAndPlaysWhenItHasCome) {
    test::HeldCourseServer server(DEMO_COURSE_DIR);
    auto v = makeViewer(server.courseAddress());
    openOnContents(*v);
    server.hold("fig0701.zr", test::HeldCourseServer::Hold::Nothing);
    follow(*v, server.courseAddress(), "fig0701.zr");
    ASSERT_TRUE(waitUntil([&] { return server.requests("c07/fig0701.avi") > 0; }, 10000))
        << "the video was not fetched while its page was on its way";
    const PlayerProcess* ready = linkedPlayback(*v).readyVideo();
    ASSERT_TRUE(ready);
    const qint64 pid = ready->processId();
    pause(1000); // time enough for its first picture
    EXPECT_TRUE(ready->running());
    EXPECT_FALSE(ready->report().playing());
    EXPECT_FALSE(ready->report().pictureDrawn);
    EXPECT_FALSE(backdrop(*v)->isVisible());
    EXPECT_FALSE(picture(*v)->isVisible());

    server.release();
    ASSERT_TRUE(waitUntil([&] { return backdrop(*v)->isVisible() && playing(*v); }, 10000));
    EXPECT_EQ(linkedPlayback(*v).player()->processId(), pid);
    EXPECT_FALSE(linkedPlayback(*v).readyVideo());
    EXPECT_TRUE(waitUntil([&] { return linkedPlayback(*v).player()->report().pictureDrawn; }));
    v->stopMedia();
    v->hide();
}

// A video made ready goes with its page: when another page is asked for while the trigger page is
// on its way, and when the trigger page does not come. Nothing of it is seen.
TEST_F(PlaybackTest, AVideoMadeReadyGoesWhenItsPageDoesNotCome) {
    test::HeldCourseServer server(DEMO_COURSE_DIR);
    auto v = makeViewer(server.courseAddress());
    openOnContents(*v);
    // A trigger page of its own for each case: the browser may still wait for the answer it gave
    // up.
    const struct {
        const char* what;
        const char* trigger;
        const char* video;
        std::function<void()> instead;
    } cases[] = {
        {"another page asked for", "fig0701.zr", "c07/fig0701.avi",
         [&] { follow(*v, server.courseAddress(), "mod01g.zr"); }},
        {"the page's connection closes", "fig0201.zr", "c02/fig0201.avi", [&] { server.drop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.hold(c.trigger, test::HeldCourseServer::Hold::Nothing);
        follow(*v, server.courseAddress(), c.trigger);
        ASSERT_TRUE(waitUntil([&] { return server.requests(c.video) > 0; }, 10000));
        ASSERT_TRUE(linkedPlayback(*v).readyVideo());
        const qint64 pid = linkedPlayback(*v).readyVideo()->processId();
        c.instead();
        EXPECT_TRUE(waitUntil([&] { return processGone(pid); }, 3000)) << pid;
        EXPECT_FALSE(linkedPlayback(*v).readyVideo());
        EXPECT_FALSE(backdrop(*v)->isVisible());
        EXPECT_FALSE(picture(*v)->isVisible());
        server.release();
    }
    v->hide();
}

// A page that links a video or a narration keeps a player warm, and the medium starts in it; after
// the video another is warmed, once the view has closed; a page that links none lets it go; and a
// warm player that dies takes nothing with it.
TEST_F(PlaybackTest, APageThatLinksAMediumKeepsAPlayerWarmForIt) {
    const auto warmPlayerId = [&](ViewerWindow& v) {
        const PlayerProcess* warm = linkedPlayback(v).warmPlayer();
        return warm && warm->running() ? warm->processId() : 0;
    };
    auto v = makeViewer(course());
    openOnContents(*v, "zrg.zr"); // which links the title video
    ASSERT_TRUE(waitUntil([&] { return warmPlayerId(*v) > 0; }, 5000));
    const qint64 first = warmPlayerId(*v);

    follow(*v, course(), "fig0101.zr");
    ASSERT_TRUE(waitUntil([&] { return backdrop(*v)->isVisible() && playing(*v); }, 10000));
    EXPECT_EQ(linkedPlayback(*v).player()->processId(), first) << "the video was not played warm";
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }));
    pause(PlayerPool::kWarmPlayerAfterMs + 500);
    EXPECT_FALSE(linkedPlayback(*v).warmPlayer()) << "a player was warmed behind the video";
    v->stopMedia();
    ASSERT_TRUE(waitUntil([&] { return warmPlayerId(*v) > 0; }, 5000));
    const qint64 second = warmPlayerId(*v);
    EXPECT_NE(second, first);

    ::kill(static_cast<pid_t>(second), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !linkedPlayback(*v).warmPlayer(); }, 3000));
    follow(*v, course(), "fig0101.zr");
    ASSERT_TRUE(waitUntil([&] { return playing(*v); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return linkedPlayback(*v).player()->report().pictureDrawn; }));
    v->stopMedia();
    ASSERT_TRUE(waitUntil([&] { return warmPlayerId(*v) > 0; }, 5000));
    const qint64 third = warmPlayerId(*v);

    v->openCoursePage("zr010004.zr"); // which links no medium
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr010004.zr"); }));
    EXPECT_TRUE(waitUntil([&] { return processGone(third); }, 3000)) << third;
    pause(PlayerPool::kWarmPlayerAfterMs + 500);
    EXPECT_FALSE(linkedPlayback(*v).warmPlayer());
    EXPECT_FALSE(loadsLibrary("libgstreamer")) << "the viewer loaded the media framework";
    v->hide();
}

// Behind a video the page that linked it comes back once the video has started, or has closed:
// at the latest after a second when no picture comes; never over a page the trainee asked for
// meanwhile; and a video that closes before its page is back leaves no blank page on show.
TEST_F(PlaybackTest, ThePageBehindAVideoComesBackOnceTheVideoHasStartedOrClosed) {
    const auto shownAt = [](ViewerWindow& v, QPoint at) {
        const QPoint p = v.mapToGlobal(at);
        return v.screen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    {
        SCOPED_TRACE("no picture comes");
        test::HeldCourseServer server(DEMO_COURSE_DIR);
        auto v = makeViewer(server.courseAddress());
        openOnContents(*v);
        server.hold("c07/fig0701.avi", test::HeldCourseServer::Hold::Nothing);
        follow(*v, server.courseAddress(), "fig0701.zr");
        ASSERT_TRUE(waitUntil([&] { return backdrop(*v)->isVisible(); }, 10000));
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }, 3000));
        EXPECT_TRUE(backdrop(*v)->isVisible());
        v->stopMedia();
        server.release();
        v->hide();
    }
    {
        SCOPED_TRACE("a page asked for meanwhile");
        // asked for as the view opens, and held until the page behind was due to come back
        test::HeldCourseServer server(DEMO_COURSE_DIR);
        auto v = makeViewer(server.courseAddress());
        openOnContents(*v);
        server.hold("c07/fig0701.avi", test::HeldCourseServer::Hold::Nothing);
        QObject::connect(&linkedPlayback(*v), &Playback::videoViewOpened, v, [&] {
            QTimer::singleShot(0, v, [&] { v->openCoursePage("mod01g.zr"); });
        });
        follow(*v, server.courseAddress(), "fig0701.zr");
        ASSERT_TRUE(waitUntil([&] { return server.requests("mod01g.zr") > 0; }, 10000));
        server.release();
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "mod01g.zr"); }));
        pause(Playback::kLinkingPageLatestMs + 500);
        EXPECT_TRUE(settledOn(*v, "mod01g.zr")) << "on " << v->currentPage();
        EXPECT_EQ(server.requests("fig0701.zr"), 1);
        EXPECT_EQ(server.requests("zrg.zr"), 1);
        v->stopMedia();
        v->hide();
    }
    {
        SCOPED_TRACE("the video closes first");
        // closed by the trainee before any picture came (the test player draws none), and before
        // the page behind was due
        playerProgram = TEST_PLAYER_BINARY;
        qputenv("HALCYRA_TEST_PLAYER", "play");
        test::HeldCourseServer server(DEMO_COURSE_DIR);
        auto v = makeViewer(server.courseAddress());
        openOnContents(*v);
        server.hold("zrg.zr", test::HeldCourseServer::Hold::Nothing);
        QObject::connect(&linkedPlayback(*v), &Playback::videoViewOpened, v, [&] {
            QTimer::singleShot(Playback::kLinkingPageLatestMs / 2, v, [&] { v->stopMedia(); });
        });
        follow(*v, server.courseAddress(), "fig0701.zr");
        ASSERT_TRUE(waitUntil([&] { return server.holding() > 0; }, 10000))
            << "the page did not come back after the video closed";
        EXPECT_FALSE(backdrop(*v)->isVisible());
        pause(300);
        // what showed before: the backdrop's black, not the blank trigger page's white
        EXPECT_EQ(shownAt(*v, QPoint(100, 900)).name().toStdString(), "#000000");
        server.release();
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }));
        EXPECT_TRUE(v->browser()->updatesEnabled());
        qunsetenv("HALCYRA_TEST_PLAYER");
        playerProgram.clear();
        v->hide();
    }
    {
        SCOPED_TRACE("no page to go back to");
        // The course's first page puts the video's trigger page in its own place: no page stands
        // before it, and none comes back once the video has closed.
        DamagedCourse missingVideo;
        missingVideo.put("zrg.zr", "<html><body><script>location.replace('fig9901.zr')</script>"
                                   "</body></html>");
        test::HeldCourseServer server(missingVideo.path());
        auto v = makeViewer(server.courseAddress());
        bool opened = false;
        QObject::connect(&linkedPlayback(*v), &Playback::videoViewOpened, v,
                         [&] { opened = true; });
        windows->open();
        // the view says the video cannot be played, and closes
        ASSERT_TRUE(waitUntil([&] { return opened && !backdrop(*v)->isVisible(); },
                              10000 + kCannotPlayShownMs));
        pause(500);
        EXPECT_EQ(v->currentPage(), "fig9901.zr");
        EXPECT_TRUE(v->browser()->updatesEnabled()) << "the page is no longer drawn";
        v->hide();
    }
}

// The trainee clicks what they see: the picture itself, as well as the black around it, through
// the X server.
TEST_F(PlaybackTest, AClickOnThePictureOrTheBorderClosesTheView) {
    auto v = makeViewer(course());
    openOnContents(*v);
    for (const char* where : {"picture", "border"}) {
        SCOPED_TRACE(where);
        follow(*v, course(), "fig0701.zr");
        ASSERT_TRUE(waitUntil([&] { return backdrop(*v)->isVisible() && playing(*v); }, 10000));
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }));
        const QRect shown(picture(*v)->mapToGlobal(QPoint(0, 0)), picture(*v)->size());
        const QPoint at = std::string(where) == "picture"
                              ? shown.center()
                              : QPoint(shown.left() / 2, shown.bottom() + 40);
        QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                      "click", "1"});
        ASSERT_TRUE(waitUntil([&] { return !backdrop(*v)->isVisible(); }, 3000));
        EXPECT_FALSE(picture(*v)->isVisible());
        EXPECT_FALSE(playing(*v));
    }
    v->hide();
}

// The user-interface thread is held up for two seconds inside the video's one-second wait (as the
// player's first start or a page handled meanwhile can hold it): the watch still comes when it is
// due, nine seconds after the view opened, not two seconds later.
TEST_F(PlaybackTest, AWaitHeldUpDoesNotKeepTheBackdropLonger) {
    auto v = makeViewer(course());
    openOnContents(*v);
    QObject::connect(&linkedPlayback(*v), &Playback::videoViewOpened,
                     [] { QTimer::singleShot(100, [] { QThread::msleep(2000); }); });
    follow(*v, course(), "fig0701.zr");
    QTimer* delay = timer(*v, "TimerPREavi");
    ASSERT_TRUE(waitUntil([&] { return delay->isActive(); }, 15000));
    EXPECT_LT(delay->interval(), 7000); // the two seconds held up beyond the wait are taken off
    EXPECT_EQ(delay->timerType(), Qt::PreciseTimer);
    v->playback().stopMedia();
    v->hide();
}
