/*
 * Pins down the byte layout of the text channels and the way Channels uses its shared memory
 * blocks. The layout tests call the encoders and the decoder directly. The others run Channels on
 * a fake memory that keeps the blocks and logs opens, flushes and closes, so a test plays the
 * other program by reading or writing a block itself. Several tests empty the log midway so that
 * only the calls that follow are compared.
 */
#include "Channels.h"
#include "ChannelLayout.h"
#include "Fakes.h"

#include <gtest/gtest.h>

using namespace halcyra;

namespace {

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// Joins byte pairs, low byte first: 0x00, 0x01 gives U+0100. A 255-byte block holds only 127 whole
// pairs, so count must not go above 127.
std::u16string wideUnits(const TextChannelBytes& b, std::size_t count) {
    std::u16string s;
    for (std::size_t i = 0; i < count; ++i)
        s += static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8));
    return s;
}

} // namespace

TEST(ChannelLayout, NarrowText) {
    // exactly 255 characters: every byte used, no terminator
    auto full = encodeNarrowText(repeat('a', 255));
    EXPECT_EQ(full.back(), 'a');
    // longer texts are cut after the 255th character
    auto cut = encodeNarrowText(repeat('a', 254) + "bc");
    // The input has 256 characters: "b" is the 255th and takes the last byte, while "c" is
    // dropped.
    EXPECT_EQ(cut[253], 'a');
    EXPECT_EQ(cut[254], 'b');
    // shorter texts are followed by zero bytes
    auto shortText = encodeNarrowText("C:/x.ckt");
    EXPECT_EQ(shortText[7], 't');
    EXPECT_EQ(shortText[8], 0);
    EXPECT_EQ(shortText[254], 0);
    // Windows-1252: é and € have bytes of their own; a character outside the code page is 0
    auto coded = encodeNarrowText("é€Ωz");
    // Positions count characters, not the bytes of the UTF-8 input. The character without a code
    // keeps its place as a zero, so "z" still lands at index 3.
    EXPECT_EQ(coded[0], 0xE9);
    EXPECT_EQ(coded[1], 0x80);
    EXPECT_EQ(coded[2], 0);
    EXPECT_EQ(coded[3], 'z');
}

TEST(ChannelLayout, PaddedWideText) {
    // 127 characters are the longest text that survives whole: they fill bytes 0 to 253, and byte
    // 254 is only half of a further character.
    const std::string line127 = repeat('x', 126) + "y";
    auto b = encodePaddedWideText(line127);
    EXPECT_EQ(wideUnits(b, 127), std::u16string(126, u'x') + u"y");
    EXPECT_EQ(b[254], ' '); // low byte of the 128th character: padding
    EXPECT_EQ(decodePaddedWideText(b), line127);

    // "Q" is the 128th of 200 characters. Its low byte reaches the block, but decoding leaves the
    // half character out and returns the first 127.
    const std::string line200 = repeat('p', 127) + "Q" + repeat('r', 72);
    auto c = encodePaddedWideText(line200);
    EXPECT_EQ(wideUnits(c, 127), std::u16string(127, u'p'));
    EXPECT_EQ(c[254], 'Q'); // only the low byte of the 128th character arrives
    EXPECT_EQ(decodePaddedWideText(c), repeat('p', 127));

    // a request of spaces only reads as the empty text; inner spaces stay
    EXPECT_EQ(decodePaddedWideText(encodePaddedWideText("   ")), "");
    // Padding and real outer spaces look the same in the block, so leading spaces and trailing
    // ones are both lost.
    EXPECT_EQ(decodePaddedWideText(encodePaddedWideText("  v03 a  ")), "v03 a");
    EXPECT_EQ(decodePaddedWideText(encodePaddedWideText("Ωmega")), "Ωmega");
}

// The members' order matters: channels is built on memory and reports to the vector, so both are
// declared before it and outlive it.
class ChannelsTest : public ::testing::Test {
protected:
    test::MemoryRegions memory;
    std::vector<std::string> reports;
    Channels channels{memory, [this](const std::string& m) { reports.push_back(m); }};
    std::vector<std::uint8_t>& block(const char* name) { return memory.blocks[name]; }
};

TEST_F(ChannelsTest, OpensSevenInOrderAndWritesWithFlushes) {
    channels.open();
    const std::vector<std::string> opened(memory.log.begin(), memory.log.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"open QNwav", "open AmplisPrev", "open AmplisEnd",
                                                "open AmplisName", "open LadderonPrev",
                                                "open LadderonEnd", "open LadderonName"}));
    EXPECT_EQ(block("QNwav").size(), 255u);
    EXPECT_EQ(block("AmplisEnd").size(), 1u);
    EXPECT_TRUE(reports.empty());

    memory.log.clear();
    channels.clearEndFlags();
    // The log below shows the name flushed before the code byte. In the other order, a reader that
    // waits for the code could pick up the previous name.
    channels.putExerciseRequest("/data/ZR_CKTS/lab.ckt", 3);
    channels.putPlcRequest("conveyor.lad");
    EXPECT_EQ(memory.log,
              (std::vector<std::string>{"flush AmplisEnd 1", "flush LadderonEnd 1",
                                        "flush AmplisName 255", "flush AmplisPrev 1",
                                        "flush LadderonName 255", "flush LadderonPrev 1"}));
    EXPECT_EQ(block("AmplisPrev")[0], 3);
    EXPECT_EQ(block("LadderonPrev")[0], 1);
    EXPECT_TRUE(channels.exerciseNamePresent());

    // no code: the name is written, the code channel is not touched
    block("AmplisPrev")[0] = 0;
    // The code byte held 3 from the earlier request. It was set to 0 first so that a stray write
    // would show.
    channels.putExerciseRequest("/data/ZR_CKTS/zr0000", std::nullopt);
    EXPECT_EQ(block("AmplisPrev")[0], 0);

    channels.clearExerciseName();
    EXPECT_FALSE(channels.exerciseNamePresent());
    // All 255 bytes are cleared, not just the first, so no rest of the old name stays behind.
    EXPECT_EQ(std::count(block("AmplisName").begin(), block("AmplisName").end(), 0), 255);

    channels.raiseEndFlags();
    EXPECT_EQ(block("AmplisEnd")[0], 1);
    EXPECT_TRUE(channels.courseEndRaised());
}

TEST_F(ChannelsTest, NarrationRequestsAreTakenOnce) {
    channels.open();
    EXPECT_FALSE(channels.takeNarrationRequest());

    auto request = encodePaddedWideText("v03motor");
    std::copy(request.begin(), request.end(), block("QNwav").begin());
    memory.log.clear();
    EXPECT_EQ(channels.takeNarrationRequest(), "v03motor");
    // Taking a request changes and flushes one byte only, which is enough to mark it as taken.
    EXPECT_EQ(memory.log, std::vector<std::string>{"flush QNwav 1"});
    EXPECT_EQ(block("QNwav")[0], 0);
    // Byte 2 is the low byte of the second character of "v03motor".
    EXPECT_EQ(block("QNwav")[2], '0'); // only byte 0 is cleared
    EXPECT_FALSE(channels.takeNarrationRequest());

    auto spaces = encodePaddedWideText("");
    std::copy(spaces.begin(), spaces.end(), block("QNwav").begin());
    EXPECT_EQ(channels.takeNarrationRequest(), "");
    EXPECT_EQ(block("QNwav")[0], 0);

    // a first character whose low byte is 0 is not seen and stays untaken
    auto hidden = encodePaddedWideText("Ā"); // U+0100
    // U+0100 is stored as 0x00, 0x01. Byte 0 alone tells whether a request waits, so this one
    // looks like an empty channel.
    std::copy(hidden.begin(), hidden.end(), block("QNwav").begin());
    EXPECT_FALSE(channels.takeNarrationRequest());
    EXPECT_EQ(block("QNwav")[1], 0x01);
}

TEST_F(ChannelsTest, FailedChannelsAreReportedAndNeverTouched) {
    memory.failMap["AmplisName"] = true;
    memory.failView["LadderonEnd"] = true;
    channels.open();
    // A failed map is reported twice, once for the map and once for the view that cannot follow;
    // LadderonEnd fails at the view alone and adds the third message.
    EXPECT_EQ(reports, (std::vector<std::string>{"Can't create file map", "Can't create map view",
                                                 "Can't create map view"}));
    EXPECT_FALSE(channels.isOpen(Channel::AmplisName));
    EXPECT_FALSE(channels.isOpen(Channel::LadderonEnd));

    memory.log.clear();
    channels.putExerciseRequest("/x.ckt", 3);
    channels.clearEndFlags();
    // The channels that did open still work: the code goes out although its name channel is
    // missing.
    EXPECT_EQ(memory.log, (std::vector<std::string>{"flush AmplisPrev 1", "flush AmplisEnd 1"}));
    EXPECT_FALSE(channels.exerciseNamePresent());
    EXPECT_FALSE(channels.courseEndRaised());
}

TEST_F(ChannelsTest, ClosesInItsOwnOrder) {
    channels.open();
    memory.log.clear();
    channels.close();
    // Not the opening order: LadderonName closes before LadderonEnd here, but opens after it.
    EXPECT_EQ(memory.log,
              (std::vector<std::string>{"close QNwav", "close AmplisPrev", "close AmplisEnd",
                                        "close AmplisName", "close LadderonPrev",
                                        "close LadderonName", "close LadderonEnd"}));
    memory.log.clear();
    // A second close and a write after closing must both do nothing, as the empty log shows.
    channels.close();
    channels.putPlcRequest("x");
    EXPECT_TRUE(memory.log.empty());
}
