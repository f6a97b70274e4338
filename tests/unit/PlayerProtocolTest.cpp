/*
 * Checks the line protocol between viewer and player at three levels: messages are encoded to a
 * line and parsed back, LineSplitter cuts a stream of bytes into lines, and PlayerReport gathers
 * events into a state. The encoders end a line with a line feed while the parsers take it without
 * one, as the splitter hands it out, so the tests cut off the last character before parsing. The
 * tables hold the exact text, so a change of wording, spacing or escaping has to be made in
 * encoder, parser and tables together.
 */
#include "PlayerProtocol.h"
#include "LineSplitter.h"
#include "PlayerReport.h"

#include <gtest/gtest.h>

using namespace halcyra;

// Every message goes through its line and back unchanged, whatever its text holds; the line of a
// text never holds a line feed, a control character or a lone backslash.
TEST(PlayerProtocol, MessagesGoThroughTheirLinesUnchanged) {
    // Holds what could break a line: a space, a backslash, LF, CR, tab, DEL, a control byte and
    // the two bytes of a UTF-8 letter. An unescaped line feed would make the part from "stop" on a
    // line of its own.
    const std::string awkward = "http://h/a b\\c\nstop\r\t\x7f\x01\xc3\xa9/fig.avi";
    const struct {
        PlayerCommand command;
        // A null line leaves the exact text unchecked; the message must still come back equal. The
        // row that uses it carries 18446744073709551615, the largest 64-bit unsigned number.
        const char* line;
    } commands[] = {
        {PlayerCommand::video(12582919, 1152, 756, "http://127.0.0.1:8000/zr_cbt/zr/c07/f.avi"),
         "video 12582919 1152 756 http://127.0.0.1:8000/zr_cbt/zr/c07/f.avi\n"},
        {PlayerCommand::sound("http://h/zr//zr/title.avi"), "sound http://h/zr//zr/title.avi\n"},
        {PlayerCommand::sound(""), "sound \n"},
        {PlayerCommand::cue(4194311, 640, 480, "http://h/zr/c01/fig0101.avi"),
         "cue 4194311 640 480 http://h/zr/c01/fig0101.avi\n"},
        {PlayerCommand::play(), "play\n"},
        {PlayerCommand::warm(), "warm\n"},
        {PlayerCommand::stop(), "stop\n"},
        {PlayerCommand::sound(awkward),
         "sound http://h/a b\\x5Cc\\x0Astop\\x0D\\x09\\x7F\\x01\xc3\xa9/fig.avi\n"},
        {PlayerCommand::video(18446744073709551615u, 32767, 1, awkward), nullptr},
    };
    for (const auto& c : commands) {
        const std::string line = encodePlayerCommand(c.command);
        if (c.line) {
            EXPECT_EQ(line, c.line);
        }
        // The first line feed found must be the last character; an earlier one would end the
        // message there.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_EQ(parsePlayerCommand(line.substr(0, line.size() - 1)), c.command) << line;
    }

    using Kind = PlayerEvent::Kind;
    // An error's text keeps its spaces, so "Not Found" is one text, and its line feed is escaped
    // as in a command.
    const struct {
        PlayerEvent event;
        const char* line;
    } events[] = {
        {PlayerEvent::of(Kind::Playing), "state playing\n"},
        {PlayerEvent::of(Kind::Paused), "state paused\n"},
        {PlayerEvent::of(Kind::Buffering), "state buffering\n"},
        {PlayerEvent::at(0), "position 0\n"},
        {PlayerEvent::at(4999), "position 4999\n"},
        {PlayerEvent::lasting(5000), "length 5000\n"},
        {PlayerEvent::of(Kind::Picture), "picture\n"},
        {PlayerEvent::failure("Not Found"), "error Not Found\n"},
        {PlayerEvent::failure("two\nlines"), "error two\\x0Alines\n"},
        {PlayerEvent::of(Kind::Ended), "ended\n"},
    };
    for (const auto& e : events) {
        const std::string line = encodePlayerEvent(e.event);
        EXPECT_EQ(line, e.line);
        EXPECT_EQ(parsePlayerEvent(line.substr(0, line.size() - 1)), e.event) << line;
    }
}

// A line that is none of the messages, or whose fields are out of their range, is nothing.
TEST(PlayerProtocol, LinesThatAreNoMessage) {
    // Words match whole and in lower case, with one space between fields: a second space or one
    // after "stop" spoils the line. Numbers are plain decimal digits without sign or 0x. Sizes of
    // 0 and 32768 are refused, and 99999999999999999999 does not fit in 64 bits. An escape needs
    // \x and two hexadecimal digits. "sound" alone is refused, though "sound " with an empty text
    // is a message.
    for (const char* line : {"",
                             " ",
                             "stop ",
                             "Stop",
                             "stop now",
                             "sound",
                             "play x",
                             "play ",
                             "warm up",
                             "cue 1 10 10",
                             "cue 1 0 10 a",
                             "video",
                             "video 1 10 10",
                             "video 1 10 a",
                             "video 1 0 10 a",
                             "video 1 10 32768 a",
                             "video -1 10 10 a",
                             "video 1 +10 10 a",
                             "video 0x1 10 10 a",
                             "video 1  10 10 a",
                             "video 1 10 10 a\x01",
                             "sound a\\",
                             "sound a\\x",
                             "sound a\\x4",
                             "sound a\\x4g",
                             "sound a\\y41",
                             "sound \x7f",
                             "video 99999999999999999999 10 10 a"}) {
        EXPECT_FALSE(parsePlayerCommand(line)) << line;
    }
    // A sign, a fraction or a unit spoils a number. A negative position must not get through, as
    // PlayerReport uses -1 for a position it has not been told.
    for (const char* line : {"",
                             "state",
                             "state ",
                             "state running",
                             "state playing now",
                             "position",
                             "position -5",
                             "position 1.5",
                             "position 5 ms",
                             "length",
                             "length -1",
                             "length 5 s",
                             "picture 1",
                             "ended now",
                             "ended ",
                             "error",
                             "error a\\x0",
                             "Ended",
                             "pos 1",
                             "position 99999999999999999999"}) {
        EXPECT_FALSE(parsePlayerEvent(line)) << line;
    }
}

TEST(PlayerProtocol, LinesComeWholeWhateverThePiecesAndALongOneIsDropped) {
    // The bound of 8 counts a line's bytes without its line feed. The first piece fills it
    // exactly; the second makes "state playing", 13 bytes, which is dropped, while "posi" is held
    // for the next call.
    LineSplitter lines(8);
    EXPECT_EQ(lines.take("state pl"), std::vector<std::string>{});
    EXPECT_EQ(lines.take("aying\nposi"), std::vector<std::string>{}); // past the bound
    // "position 5" has 10 bytes and is dropped too. An empty line still counts as a line, and a
    // carriage return stays on its line.
    EXPECT_EQ(lines.take("tion 5\n\nended\r\n"), (std::vector<std::string>{"", "ended\r"}));
    EXPECT_EQ(lines.take("12345678\n123456789\nstop"), (std::vector<std::string>{"12345678"}));
    EXPECT_EQ(lines.take("\n"), (std::vector<std::string>{"stop"}));
    // A long line may span calls: all 200 x are dropped up to their line feed, and the "ok" after
    // it still comes through.
    EXPECT_EQ(lines.take(std::string(100, 'x')), std::vector<std::string>{});
    EXPECT_EQ(lines.take(std::string(100, 'x') + "\nok\n"), (std::vector<std::string>{"ok"}));
}

// What the viewer knows of its player: playing only in the playing state, and nothing it says
// after the end or a failure makes it play again.
TEST(PlayerProtocol, TheReportFollowsWhatThePlayerSays) {
    using Kind = PlayerEvent::Kind;
    using State = PlayerReport::State;
    const struct {
        std::vector<PlayerEvent> said;
        State state;
        bool playing;
        // -1 means no position told yet, which is not the same as 0, the position that at(0)
        // reports in the second case.
        std::int64_t position;
        bool picture;
    } cases[] = {
        {{}, State::Starting, false, -1, false},
        {{PlayerEvent::of(Kind::Buffering), PlayerEvent::at(0)}, State::Buffering, false, 0, false},
        {{PlayerEvent::of(Kind::Playing), PlayerEvent::of(Kind::Picture), PlayerEvent::at(250)},
         State::Playing,
         true,
         250,
         true},
        {{PlayerEvent::of(Kind::Playing), PlayerEvent::of(Kind::Paused)},
         State::Paused,
         false,
         -1,
         false},
        {{PlayerEvent::of(Kind::Playing), PlayerEvent::of(Kind::Ended),
          PlayerEvent::of(Kind::Playing), PlayerEvent::at(5000)},
         State::Ended,
         false,
         -1,
         false},
        {{PlayerEvent::failure("Not Found"), PlayerEvent::of(Kind::Playing)},
         State::Failed,
         false,
         -1,
         false},
    };
    for (const auto& c : cases) {
        // Each case starts with a fresh report, as apply adds to what earlier events left. In the
        // ended case both Playing and 5000 come after Ended, so the state stays Ended and the
        // position -1.
        PlayerReport report;
        for (const PlayerEvent& e : c.said)
            report.apply(e);
        EXPECT_EQ(report.state, c.state) << c.said.size();
        EXPECT_EQ(report.playing(), c.playing);
        EXPECT_EQ(report.positionMs, c.position);
        EXPECT_EQ(report.pictureDrawn, c.picture);
    }
    // The length is kept apart from the position, which stays untold.
    PlayerReport lasting;
    lasting.apply(PlayerEvent::lasting(5000));
    EXPECT_EQ(lasting.lengthMs, 5000);
    EXPECT_EQ(lasting.positionMs, -1);
    PlayerReport failed;
    failed.apply(PlayerEvent::failure("Not Found"));
    EXPECT_EQ(failed.error, "Not Found");
    EXPECT_TRUE(failed.over());
}
