#include "MediaAddress.h"
#include "VideoWatch.h"

#include <gtest/gtest.h>

using namespace halcyra;

TEST(MediaAddress, TitleFigureAndNarration) {
    const std::string base = "http://s/zr_cbt/zr/";
    EXPECT_EQ(titleVideoAddress(base), "http://s/zr_cbt/zr//zr/title.avi");
    EXPECT_EQ(figureVideoAddress(base, "fig03012.zr"), base + "c03/fig03012.avi");
    EXPECT_EQ(figureVideoAddress(base, "fig0305.zr"), base + "c03/fig0305.avi");
    EXPECT_EQ(narrationPageAddress(base, "v09intro.zr"), base + "c09/v09intro.wav");
    EXPECT_EQ(narrationAddress(base, "03", "v03motor"), base + "c03/v03motor.wav");
    // a request that is empty after trimming still makes an address
    EXPECT_EQ(narrationAddress(base, "", ""), base + "c/.wav");
    // the first ".zr" ends the base
    EXPECT_EQ(figureVideoAddress(base, "fig01.zr.zr"), base + "c01/fig01.avi");
}

TEST(MediaAddress, PageWithoutZrExtension) {
    const std::string base = "http://s/zr_cbt/zr/";
    EXPECT_FALSE(figureVideoAddress(base, "fig0305"));     // the last medium plays again
    EXPECT_EQ(narrationPageAddress(base, "v09intro"), ""); // nothing plays
    EXPECT_EQ(twoCharactersAt("v", 2), "");
    EXPECT_EQ(twoCharactersAt("fig0", 4), "0");
}

TEST(MediaAddress, PlayerGeometry) {
    EXPECT_EQ(playerGeometry(1920, 1080), (PlayerGeometry{384, 50, 1152, 756}));
    EXPECT_EQ(playerGeometry(1366, 768), (PlayerGeometry{273, 50, 820, 538}));
    EXPECT_EQ(playerGeometry(1024, 768), (PlayerGeometry{205, 50, 614, 538}));
}

TEST(VideoWatch, TheWatchIsDueNineSecondsAfterTheViewOpened) {
    struct Case {
        std::int64_t sinceOpened;
        int delay;
    };
    const Case cases[] = {
        {1000, 8000},             // the wait took its second
        {1121, 7879},             // and a little more
        {3000, 6000},             // held up two seconds by other work: the close is not pushed back
        {9000, 0},    {12000, 0}, // overdue: the first look comes at once
        {0, 8000},    {-5, 8000}, // never more than the delay itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(watchDelayAfterWait(c.sinceOpened), c.delay) << c.sinceOpened;
}

namespace {

PlayerReport reportOf(PlayerReport::State state, std::int64_t positionMs, std::int64_t lengthMs) {
    PlayerReport r;
    r.state = state;
    r.positionMs = positionMs;
    r.lengthMs = lengthMs;
    return r;
}

} // namespace

// A look finds the medium playing only when its player says it plays and it has moved on since the
// look before; at its length (or after its player said so) it has ended; anything else cannot be
// played, and the reason says which.
TEST(VideoWatch, ALookTellsPlayingFromEndedFromStuck) {
    using State = PlayerReport::State;
    using Kind = WatchFinding::Kind;
    const struct {
        const char* what;
        std::optional<PlayerReport> report;
        std::int64_t lastLook;
        WatchFinding found;
    } cases[] = {
        {"moves on", reportOf(State::Playing, 3500, 5000), 3000, {Kind::Playing, ""}},
        {"first look", reportOf(State::Playing, 3500, 5000), -1, {Kind::Playing, ""}},
        {"said it ended", reportOf(State::Ended, 4990, 5000), 4750, {Kind::Ended, ""}},
        {"at its length, the end on its way",
         reportOf(State::Playing, 4990, 5000),
         4990,
         {Kind::Ended, ""}},
        {"a second short of it", reportOf(State::Buffering, 4000, 5000), 3800, {Kind::Ended, ""}},
        {"stands still",
         reportOf(State::Playing, 3235, 5000),
         3235,
         {Kind::CannotPlay, "it has stood at 3.2 s since the look before"}},
        {"stands still, length unknown",
         reportOf(State::Playing, 3235, -1),
         3235,
         {Kind::CannotPlay, "it has stood at 3.2 s since the look before"}},
        {"waits for data",
         reportOf(State::Buffering, 3235, 5000),
         3000,
         {Kind::CannotPlay, "it waits for data at 3.2 s"}},
        {"paused",
         reportOf(State::Paused, 1000, 5000),
         1000,
         {Kind::CannotPlay, "it paused at 1.0 s"}},
        {"never began",
         reportOf(State::Starting, -1, -1),
         -1,
         {Kind::CannotPlay, "it has not begun to play"}},
        {"no player", std::nullopt, -1, {Kind::CannotPlay, "no player plays it"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookAtMedium(c.report, c.lastLook), c.found) << c.what;
}

// A medium that ended well short of its length was cut short or is damaged; one that ended at its
// length (or of a length never said) played to its end.
TEST(VideoWatch, AMediumThatEndedShortOfItsLengthIsDamaged) {
    using State = PlayerReport::State;
    EXPECT_EQ(endedShort(reportOf(State::Ended, 100, 5000)),
              "it ended at 0.1 s of its 5.0 s: the file is cut short or damaged");
    EXPECT_TRUE(endedShort(reportOf(State::Ended, 3900, 5000)));
    for (const PlayerReport& r :
         {reportOf(State::Ended, 4960, 5000), reportOf(State::Ended, 4000, 5000),
          reportOf(State::Ended, 5040, 5000), reportOf(State::Ended, 100, -1),
          reportOf(State::Playing, 100, 5000)})
        EXPECT_FALSE(endedShort(r)) << r.positionMs << " of " << r.lengthMs;
}
