#include "Playback.h"
#include "HeldCourseServer.h"
#include "ViewerFixture.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QTimer>

using namespace halcyra;
using halcyra::test::waitUntil;

class PlaybackTest : public test::ViewerFixture {
protected:
    QWidget* backdrop(ViewerWindow& v) { return v.playback().backdrop(); }
    QWidget* picture(ViewerWindow& v) { return linkedPlayback(v).videoView(); }
    QTimer* timer(ViewerWindow& v, const char* name) { return v.findChild<QTimer*>(name); }

    void follow(ViewerWindow& v, const std::string& base, const std::string& trigger) {
        v.browser()->load(QUrl(QString::fromStdString(base + trigger)));
    }
    bool playing(ViewerWindow& v) { return v.playback().isPlaying(); }
    // What the player said last, for a failure's message.
    std::string describePlayer(ViewerWindow& v) {
        const PlayerProcess* p = linkedPlayback(v).player();
        if (!p)
            return "no player";
        return "state " + std::to_string(int(p->report().state)) + " at " +
               std::to_string(p->report().positionMs) + " ms";
    }

    // The video view's course as the player and the watch report it, in order.
    void record(ViewerWindow& v) {
        auto events = std::make_shared<std::vector<std::string>>();
        Playback& p = linkedPlayback(v);
        QObject::connect(&p, &Playback::videoViewOpened, [events] { events->push_back("opened"); });
        QObject::connect(&p, &Playback::mediumEnded, [events] { events->push_back("ended"); });
        QObject::connect(&p, &Playback::videoWatchBegun, [events] { events->push_back("watch"); });
        QObject::connect(&p, &Playback::videoWatchLooked, [events](bool playing) {
            events->push_back(playing ? "playing" : "not playing");
        });
        QObject::connect(&p, &Playback::videoViewClosedByWatch,
                         [events] { events->push_back("closed"); });
        recorded = events;
    }
    std::shared_ptr<std::vector<std::string>> recorded;
};

namespace {

// The process has ended and been reaped.
bool processGone(qint64 pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

// Whether this process has a library of that name loaded.
bool loadsLibrary(const QByteArray& name) {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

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

namespace {

// A course folder of its own: the contents page and a figure page whose video and narration are
// what the test puts there (or nothing).
struct DamagedCourse {
    QTemporaryDir folder;
    DamagedCourse() {
        QDir().mkpath(folder.path() + "/zr_cbt/zr/c99");
        QFile::copy(QString(DEMO_COURSE_DIR) + "/zr_cbt/zr/zrg.zr",
                    folder.path() + "/zr_cbt/zr/zrg.zr");
        for (const char* trigger : {"fig9901.zr", "v99intro.zr"})
            put(trigger, "<html><body></body></html>");
    }
    void put(const QString& name, const QByteArray& bytes) {
        QFile f(folder.path() + "/zr_cbt/zr/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    std::string path() const { return folder.path().toStdString(); }
};

QByteArray demoVideo() {
    QFile f(QString(DEMO_COURSE_DIR) + "/zr_cbt/zr/c07/fig0701.avi");
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Garbled bytes from a tenth of the way on, cut at two thirds: what an interrupted copy leaves.
QByteArray garbledAndCut(QByteArray bytes) {
    bytes.truncate(bytes.size() * 2 / 3);
    std::uint32_t x = 2463534242u; // a fixed sequence: every run sees the same damage
    for (qsizetype i = bytes.size() / 10; i < bytes.size(); i += 7) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<char>(x);
    }
    return bytes;
}

// What the media part logs while a test runs.
QStringList& mediaLog() {
    static QStringList lines;
    return lines;
}
void keepMediaLog(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (QByteArray(context.category).startsWith("halcyra.media"))
        mediaLog() << text;
}

} // namespace

// A video that cannot be played to its end closes its view by the first look after the delay at
// the latest (at once on the player's error), never stands as a black screen, and the log names
// its address: a missing file, a damaged one, and one whose server stops sending mid-file.
TEST_F(PlaybackTest, AVideoThatCannotBePlayedClosesItsViewAndTheLogNamesIt) {
    DamagedCourse course;
    course.put("c99/fig9901.avi", garbledAndCut(demoVideo()));
    DamagedCourse cleanCourse;
    cleanCourse.put("c99/fig9901.avi", demoVideo());
    DamagedCourse missingCourse;
    CourseServer damaged(course.path()), missing(missingCourse.path());
    ASSERT_TRUE(damaged.start());
    ASSERT_TRUE(missing.start());
    // stops sending two thirds of the way through and holds the connection open without a word,
    // as a server that hangs does
    test::HeldCourseServer stalling(cleanCourse.path());
    stalling.hold("c99/fig9901.avi", test::HeldCourseServer::Hold::PartOfTheFile);
    const struct {
        const char* what;
        std::string address;
        bool errorExpected;
    } cases[] = {
        {"missing", missing.courseAddress(), true},
        {"garbled and cut", damaged.courseAddress(), false},
        {"server stops sending", stalling.courseAddress(), false},
    };
    const QtMessageHandler previous = qInstallMessageHandler(keepMediaLog);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mediaLog().clear();
        auto v = makeViewer(c.address);
        openOnContents(*v);
        record(*v);
        QObject::connect(&linkedPlayback(*v), &Playback::videoViewClosedByError,
                         [events = recorded] { events->push_back("closed at once"); });
        follow(*v, c.address, "fig9901.zr");
        // the view opened (an error may close it before anything here looks)
        ASSERT_TRUE(waitUntil([&] { return !recorded->empty(); }, 10000));
        EXPECT_EQ(recorded->front(), "opened");
        ASSERT_TRUE(waitUntil([&] { return !backdrop(*v)->isVisible(); }, 15000))
            << describePlayer(*v);
        // closed at once, or by the first look: no look found it playing
        const std::vector<std::string>& events = *recorded;
        EXPECT_EQ(std::count(events.begin(), events.end(), "playing"), 0) << events.size();
        ASSERT_FALSE(events.empty());
        EXPECT_TRUE(events.back() == "closed" || events.back() == "closed at once")
            << events.back();
        if (c.errorExpected) {
            EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed at once"}));
        }
        const QString address = QString::fromStdString(c.address) + "c99/fig9901.avi";
        EXPECT_TRUE(mediaLog().contains("video view closed: " + address))
            << mediaLog().join('\n').toStdString();
        // The player's error is named with the address in the case that has one, and only there.
        EXPECT_EQ(std::any_of(mediaLog().begin(), mediaLog().end(),
                              [&](const QString& l) {
                                  return l.startsWith("cannot play " + address + " :");
                              }),
                  c.errorExpected)
            << mediaLog().join('\n').toStdString();
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_FALSE(playing(*v));
        pause(1500); // no late look or close comes after
        EXPECT_TRUE(events.back() == "closed" || events.back() == "closed at once");
        v->hide();
    }

    // A narration that cannot be played: nothing was shown; the log names it and why.
    mediaLog().clear();
    auto v = makeViewer(missing.courseAddress());
    openOnContents(*v);
    follow(*v, missing.courseAddress(), "v99intro.zr");
    const QString narration = QString::fromStdString(missing.courseAddress()) + "c99/v99intro.wav";
    EXPECT_TRUE(waitUntil(
        [&] {
            return std::any_of(mediaLog().begin(), mediaLog().end(), [&](const QString& l) {
                return l.startsWith("cannot play " + narration + " :");
            });
        },
        10000))
        << mediaLog().join('\n').toStdString();
    EXPECT_FALSE(playing(*v));
    qInstallMessageHandler(previous);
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
    pause(Playback::kWarmPlayerAfterMs + 500);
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
    pause(Playback::kWarmPlayerAfterMs + 500);
    EXPECT_FALSE(linkedPlayback(*v).warmPlayer());
    EXPECT_FALSE(loadsLibrary("libgstreamer")) << "the viewer loaded the media framework";
    v->hide();
}

// A video made ready that fails while its page is on its way (a file not there) is not the one
// that plays, its failure heard by nobody: a player started for the page says it, and the view
// closes at once.
TEST_F(PlaybackTest, AVideoMadeReadyThatFailedMeanwhileClosesItsViewAtOnce) {
    playerProgram = TEST_PLAYER_BINARY;
    qputenv("HALCYRA_TEST_PLAYER", "fail"); // it says so and lingers, as a real one does a moment
    test::HeldCourseServer server(DEMO_COURSE_DIR);
    auto v = makeViewer(server.courseAddress());
    openOnContents(*v);
    record(*v);
    QObject::connect(&linkedPlayback(*v), &Playback::videoViewClosedByError,
                     [events = recorded] { events->push_back("closed at once"); });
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
        waitUntil([&] { return !recorded->empty() && recorded->back() == "closed at once"; }, 5000))
        << recorded->size() << " events, the last " << (recorded->empty() ? "" : recorded->back());
    EXPECT_EQ(*recorded, (std::vector<std::string>{"opened", "closed at once"}));
    qunsetenv("HALCYRA_TEST_PLAYER");
    playerProgram.clear();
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
        DamagedCourse missingVideo;
        test::HeldCourseServer server(missingVideo.path());
        auto v = makeViewer(server.courseAddress());
        openOnContents(*v);
        server.hold("zrg.zr", test::HeldCourseServer::Hold::Nothing);
        follow(*v, server.courseAddress(), "fig9901.zr");
        ASSERT_TRUE(waitUntil([&] { return server.holding() > 0; }, 10000))
            << "the page did not come back after the video closed";
        EXPECT_FALSE(backdrop(*v)->isVisible());
        pause(300);
        // what showed before: the backdrop's black, not the blank trigger page's white
        EXPECT_EQ(shownAt(*v, QPoint(100, 900)).name().toStdString(), "#000000");
        server.release();
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }));
        EXPECT_TRUE(v->browser()->updatesEnabled());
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
        ASSERT_TRUE(waitUntil([&] { return opened && !backdrop(*v)->isVisible(); }, 10000));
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

// A player that fails takes only itself down, whether it crashes in the middle of a video, stops
// answering, or cannot be started at all: the view closes at once as after a video that cannot be
// played, the log says why, the player's process is gone, and the viewer goes on (the pages turn,
// and the next video plays).
TEST_F(PlaybackTest, APlayerThatFailsTakesOnlyItselfDown) {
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
    const QtMessageHandler previous = qInstallMessageHandler(keepMediaLog);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mediaLog().clear();
        boxes.shown.clear();
        playerProgram = c.program;
        qputenv("HALCYRA_TEST_PLAYER", c.mode);
        auto v = makeViewer(course());
        openOnContents(*v);
        record(*v);
        QObject::connect(&linkedPlayback(*v), &Playback::videoViewClosedByError,
                         [events = recorded] { events->push_back("closed at once"); });
        qint64 pid = 0;
        QObject::connect(&linkedPlayback(*v), &Playback::videoViewOpened, [&] {
            QTimer::singleShot(0, [&] {
                if (const PlayerProcess* p = linkedPlayback(*v).player())
                    pid = p->processId();
            });
        });
        follow(*v, course(), "fig0701.zr");
        ASSERT_TRUE(waitUntil(
            [&] { return !recorded->empty() && recorded->back() == "closed at once"; }, 15000))
            << mediaLog().join('\n').toStdString();
        EXPECT_EQ(*recorded, (std::vector<std::string>{"opened", "closed at once"}));
        EXPECT_FALSE(backdrop(*v)->isVisible());
        EXPECT_FALSE(picture(*v)->isVisible());
        EXPECT_FALSE(playing(*v));
        const QString address = QString::fromStdString(course()) + "c07/fig0701.avi";
        EXPECT_TRUE(std::any_of(mediaLog().begin(), mediaLog().end(), [&](const QString& l) {
            return l.startsWith("cannot play " + address + " : " + c.why);
        })) << mediaLog().join('\n').toStdString();
        EXPECT_TRUE(mediaLog().contains("video view closed: " + address));
        if (!c.program.starts_with("/nonexistent")) {
            EXPECT_TRUE(waitUntil([&] { return processGone(pid); }, 3000)) << pid;
        }
        ASSERT_EQ(boxes.shown.size(), c.boxShown ? 1u : 0u);
        if (c.boxShown) {
            EXPECT_TRUE(boxes.shown[0].prompt.starts_with("Videos and narration cannot be played"))
                << boxes.shown[0].prompt;
        }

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
                << mediaLog().join('\n').toStdString();
            v->stopMedia();
        }
        v->hide();
    }
    qunsetenv("HALCYRA_TEST_PLAYER");
    playerProgram.clear();
    qInstallMessageHandler(previous);
}

// A player that does not end when the trainee closes its video is ended by the viewer: the view
// closes at once all the same, and the process is gone after the grace it is given.
TEST_F(PlaybackTest, APlayerThatDoesNotEndWhenAskedIsEnded) {
    playerProgram = TEST_PLAYER_BINARY;
    qputenv("HALCYRA_TEST_PLAYER", "hang");
    const QtMessageHandler previous = qInstallMessageHandler(keepMediaLog);
    mediaLog().clear();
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
        << mediaLog().join('\n').toStdString();
    qunsetenv("HALCYRA_TEST_PLAYER");
    playerProgram.clear();
    qInstallMessageHandler(previous);
    v->hide();
}
