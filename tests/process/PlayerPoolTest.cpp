#include "PlayerPool.h"
#include "Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace halcyra;
using halcyra::test::waitUntil;

namespace {

// The process has ended and been reaped.
bool processGone(qint64 pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

// A window id and size as the video view gives them; the test player draws nothing.
PlayerCommand videoOf(const std::string& address) {
    return PlayerCommand::video(4194311, 640, 480, address);
}
PlayerCommand cueOf(const std::string& address) {
    return PlayerCommand::cue(4194311, 640, 480, address);
}

} // namespace

// The pool with the test player in place of the real one (HALCYRA_TEST_PLAYER says how it plays),
// and what it says of the medium's player.
class PlayerPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("HALCYRA_TEST_PLAYER", "play");
        qputenv("HALCYRA_TEST_PLAYER_MS", "800");
        QObject::connect(&pool, &PlayerPool::said, [this](const PlayerEvent& e) {
            if (e.kind == PlayerEvent::Kind::Ended)
                ++endsHeard;
            if (e.kind == PlayerEvent::Kind::Error)
                errorsHeard.push_back(e.text);
        });
        QObject::connect(&pool, &PlayerPool::lost,
                         [this](PlayerProcess::End how, const QString&) { lost.push_back(how); });
    }
    void TearDown() override {
        qunsetenv("HALCYRA_TEST_PLAYER");
        qunsetenv("HALCYRA_TEST_PLAYER_MS");
    }

    static qint64 pidOf(const PlayerProcess* p) { return p && p->running() ? p->processId() : 0; }
    static void pause(int ms) {
        QElapsedTimer t;
        t.start();
        waitUntil([&] { return t.elapsed() > ms; });
    }

    bool mayWarm = true;
    PlayerPool pool{TEST_PLAYER_BINARY, [this] { return mayWarm; }, nullptr};
    int endsHeard = 0;
    std::vector<std::string> errorsHeard;
    std::vector<PlayerProcess::End> lost;
};

// A player is warmed a moment after it is wanted, once it may be; the next medium takes it, and
// another is warmed after it; one no longer wanted goes, and none comes back.
TEST_F(PlayerPoolTest, TheNextMediumTakesTheWarmPlayerAndAnotherIsWarmedAfterIt) {
    mayWarm = false; // a video on show
    pool.keepWarm(true);
    pause(PlayerPool::kWarmPlayerAfterMs + 500);
    EXPECT_FALSE(pool.warmPlayer());
    mayWarm = true;
    pool.warmSoon(); // the view closed
    ASSERT_TRUE(waitUntil([&] { return pidOf(pool.warmPlayer()) > 0; }, 5000));
    const qint64 warm = pidOf(pool.warmPlayer());

    pool.play(PlayerCommand::sound("http://h/zr_cbt/zr/c05/v05intro.wav"));
    EXPECT_EQ(pidOf(pool.player()), warm);
    EXPECT_EQ(pool.player()->command(),
              PlayerCommand::sound("http://h/zr_cbt/zr/c05/v05intro.wav"));
    EXPECT_FALSE(pool.warmPlayer());
    ASSERT_TRUE(waitUntil([&] { return pool.player() && pool.player()->report().playing(); }));
    ASSERT_TRUE(waitUntil([&] { return pidOf(pool.warmPlayer()) > 0; }, 5000));
    const qint64 next = pidOf(pool.warmPlayer());
    EXPECT_NE(next, warm);

    // the medium plays to its end, and its player ends with it
    ASSERT_TRUE(waitUntil([&] { return !pool.player(); }, 5000));
    EXPECT_EQ(endsHeard, 1);
    EXPECT_TRUE(waitUntil([&] { return processGone(warm); }, 3000));

    pool.keepWarm(false); // a page that links no medium
    EXPECT_FALSE(pool.warmPlayer());
    EXPECT_TRUE(waitUntil([&] { return processGone(next); }, 3000));
    pause(PlayerPool::kWarmPlayerAfterMs + 500);
    EXPECT_FALSE(pool.warmPlayer());
    EXPECT_TRUE(lost.empty());
}

// A video made ready plays in its own player when the same video is asked for, at the same place
// and size; asked for again it is not made ready twice; another video lets it go.
TEST_F(PlayerPoolTest, AVideoMadeReadyPlaysInItsPlayerAndGoesForAnother) {
    pool.makeReady(cueOf("http://h/a.avi"));
    ASSERT_TRUE(waitUntil([&] { return pidOf(pool.readyVideo()) > 0; }, 5000));
    const qint64 ready = pidOf(pool.readyVideo());
    pool.makeReady(cueOf("http://h/a.avi"));
    EXPECT_EQ(pidOf(pool.readyVideo()), ready);
    pause(300);
    EXPECT_FALSE(pool.readyVideo()->report().playing()) << "a video made ready waits";

    pool.play(videoOf("http://h/a.avi"));
    EXPECT_EQ(pidOf(pool.player()), ready);
    EXPECT_FALSE(pool.readyVideo());
    EXPECT_TRUE(waitUntil([&] { return pool.player() && pool.player()->report().playing(); }));

    pool.makeReady(cueOf("http://h/b.avi"));
    ASSERT_TRUE(waitUntil([&] { return pidOf(pool.readyVideo()) > 0; }, 5000));
    const qint64 other = pidOf(pool.readyVideo());
    pool.play(PlayerCommand::video(4194311, 800, 600, "http://h/b.avi")); // a size of its own
    EXPECT_NE(pidOf(pool.player()), other);
    EXPECT_FALSE(pool.readyVideo());
    EXPECT_TRUE(waitUntil([&] { return processGone(other); }, 3000));
    EXPECT_TRUE(waitUntil([&] { return processGone(ready); }, 3000)) << "the player before stays";

    pool.makeReady(cueOf("http://h/c.avi"));
    ASSERT_TRUE(waitUntil([&] { return pidOf(pool.readyVideo()) > 0; }, 5000));
    const qint64 forgotten = pidOf(pool.readyVideo());
    pool.forgetReady();
    EXPECT_FALSE(pool.readyVideo());
    EXPECT_TRUE(waitUntil([&] { return processGone(forgotten); }, 3000));
}

// A video made ready that failed meanwhile is not the one that plays: nobody heard its error, and
// a player started anew says it.
TEST_F(PlayerPoolTest, AVideoMadeReadyThatFailedIsNotTaken) {
    qputenv("HALCYRA_TEST_PLAYER", "fail");
    pool.makeReady(cueOf("http://h/a.avi"));
    ASSERT_TRUE(
        waitUntil([&] { return pool.readyVideo() && pool.readyVideo()->report().over(); }, 5000));
    const qint64 failed = pidOf(pool.readyVideo());
    EXPECT_TRUE(errorsHeard.empty());
    pool.play(videoOf("http://h/a.avi"));
    EXPECT_NE(pidOf(pool.player()), failed);
    EXPECT_TRUE(waitUntil([&] { return errorsHeard.size() == 1; }, 5000));
    EXPECT_TRUE(waitUntil([&] { return processGone(failed); }, 3000));
}

// How the medium's player ends: only a loss the medium's player did not say itself is told; a
// player let go, or the warm one, ends without a word, whatever it does.
TEST_F(PlayerPoolTest, OnlyTheLossOfTheMediumsPlayerIsTold) {
    using End = PlayerProcess::End;
    const struct {
        const char* what;
        const char* mode;
        QString program;
        bool letGo;
        std::optional<End> lost;
        int waitMs;
    } cases[] = {
        {"plays to its end", "play", TEST_PLAYER_BINARY, false, std::nullopt, 3000},
        {"crashes", "crash", TEST_PLAYER_BINARY, false, End::Crashed, 3000},
        {"stops answering", "hang", TEST_PLAYER_BINARY, false, End::Silent,
         PlayerProcess::kSilenceMs + 3000},
        {"cannot be started", "", "/nonexistent/halcyra-player", false, End::NotStarted, 3000},
        {"let go, and does not end when asked", "hang", TEST_PLAYER_BINARY, true, std::nullopt,
         PlayerProcess::kStopGraceMs + 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("HALCYRA_TEST_PLAYER", c.mode);
        lost.clear();
        PlayerPool players(
            c.program, [] { return false; }, nullptr);
        QObject::connect(&players, &PlayerPool::lost,
                         [this](PlayerProcess::End how, const QString&) { lost.push_back(how); });
        players.play(PlayerCommand::sound("http://h/a.wav"));
        const qint64 pid = pidOf(players.player());
        if (c.letGo) {
            ASSERT_TRUE(waitUntil([&] { return players.player()->report().playing(); }, 5000));
            players.letGo();
        }
        if (c.lost) {
            ASSERT_TRUE(waitUntil([&] { return !lost.empty(); }, c.waitMs));
            EXPECT_EQ(lost, std::vector<End>{*c.lost});
        } else {
            EXPECT_TRUE(waitUntil([&] { return processGone(pid); }, c.waitMs)) << pid;
            pause(200);
            EXPECT_TRUE(lost.empty());
        }
        EXPECT_FALSE(players.player());
        if (pid > 0) {
            EXPECT_TRUE(waitUntil([&] { return processGone(pid); }, 3000)) << pid;
        }
    }

    // The warm player dies: nothing is told, and the next medium has a player started for it.
    qputenv("HALCYRA_TEST_PLAYER", "play");
    lost.clear();
    pool.keepWarm(true);
    ASSERT_TRUE(waitUntil([&] { return pidOf(pool.warmPlayer()) > 0; }, 5000));
    const qint64 warm = pidOf(pool.warmPlayer());
    ::kill(static_cast<pid_t>(warm), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !pool.warmPlayer(); }, 3000));
    pool.play(PlayerCommand::sound("http://h/a.wav"));
    EXPECT_NE(pidOf(pool.player()), warm);
    EXPECT_TRUE(waitUntil([&] { return pool.player() && pool.player()->report().playing(); }));
    EXPECT_TRUE(lost.empty());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
