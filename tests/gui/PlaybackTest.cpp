#include "Playback.h"
#include "ViewerFixture.h"

#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVideoWidget>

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

    // The video view's course as the player and the watch report it, in order.
    void record(ViewerWindow& v) {
        auto events = std::make_shared<std::vector<std::string>>();
        Playback& p = linkedPlayback(v);
        QObject::connect(&p, &Playback::videoViewOpened, [events] { events->push_back("opened"); });
        QObject::connect(p.player(), &QMediaPlayer::mediaStatusChanged,
                         [events](QMediaPlayer::MediaStatus s) {
                             if (s == QMediaPlayer::EndOfMedia)
                                 events->push_back("ended");
                         });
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

TEST_F(PlaybackTest, AShortVideoPlaysOverTheBackdropAndTheFirstLookAfterTheDelayClosesIt) {
    auto v = makeViewer(course());
    openOnContents(*v);
    record(*v);
    QElapsedTimer clock;
    clock.start();
    follow(*v, course(), "title.zr");
    ASSERT_TRUE(waitUntil([&] { return backdrop(*v)->isVisible() && playing(*v); }, 10000));
    EXPECT_EQ(linkedPlayback(*v).player()->source().toString().toStdString(),
              course() + "/zr/title.avi");
    EXPECT_EQ(backdrop(*v)->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_TRUE(picture(*v)->isVisible());
    EXPECT_EQ(picture(*v)->geometry(), QRect(384, 50, 1152, 756));
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); })); // the browser went back

    // a picture of the video over the backdrop, for a person to look at
    waitUntil([&] { return clock.elapsed() > 3000; });
    v->screen()->grabWindow(0).save(QDir::currentPath() + "/video-playing.png");

    ASSERT_TRUE(waitUntil([&] { return !backdrop(*v)->isVisible(); }, 15000))
        << "state " << linkedPlayback(*v).player()->playbackState() << " status "
        << linkedPlayback(*v).player()->mediaStatus() << " at "
        << linkedPlayback(*v).player()->position() << " ms";
    // The five-second video ends before the watch begins; the one look after the delay closes it.
    EXPECT_EQ(*recorded,
              (std::vector<std::string>{"opened", "ended", "watch", "not playing", "closed"}));
    EXPECT_FALSE(picture(*v)->isVisible());
    EXPECT_FALSE(timer(*v, "TimerAVI")->isActive());
    v->hide();
}

TEST_F(PlaybackTest, AClickOnTheBackdropOrEscapeClosesTheViewAtOnce) {
    auto v = makeViewer(course());
    openOnContents(*v);
    follow(*v, course(), "fig0701.zr");
    ASSERT_TRUE(waitUntil([&] { return backdrop(*v)->isVisible() && playing(*v); }, 10000));
    EXPECT_EQ(linkedPlayback(*v).player()->source().toString().toStdString(),
              course() + "c07/fig0701.avi");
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
    EXPECT_EQ(linkedPlayback(*v).player()->source().toString().toStdString(),
              course() + "c05/v05intro.wav");
    EXPECT_FALSE(backdrop(*v)->isVisible());
    EXPECT_FALSE(picture(*v)->isVisible());
    EXPECT_FALSE(timer(*v, "TimerPREavi")->isActive());
    EXPECT_FALSE(timer(*v, "TimerAVI")->isActive());
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }));
    v->playback().stopMedia();
    v->hide();
}

TEST_F(PlaybackTest, AMissingMediumClosesTheViewAtTheFirstWatchTickWithoutAMessage) {
    // A course whose figure page has no video behind it.
    QTemporaryDir folder;
    QDir().mkpath(folder.path() + "/zr_cbt/zr");
    QFile::copy(QString(DEMO_COURSE_DIR) + "/zr_cbt/zr/zrg.zr",
                folder.path() + "/zr_cbt/zr/zrg.zr");
    QFile trigger(folder.path() + "/zr_cbt/zr/fig9901.zr");
    ASSERT_TRUE(trigger.open(QIODevice::WriteOnly));
    trigger.write("<html><body></body></html>");
    trigger.close();
    CourseServer other(folder.path().toStdString());
    ASSERT_TRUE(other.start());

    auto v = makeViewer(other.courseAddress());
    openOnContents(*v);
    record(*v);
    follow(*v, other.courseAddress(), "fig9901.zr");
    ASSERT_TRUE(waitUntil([&] { return backdrop(*v)->isVisible(); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return !backdrop(*v)->isVisible(); }, 15000));
    EXPECT_EQ(*recorded, (std::vector<std::string>{"opened", "watch", "not playing", "closed"}));
    EXPECT_TRUE(boxes.shown.empty());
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
