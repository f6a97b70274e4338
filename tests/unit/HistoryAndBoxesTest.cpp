/*
 * Checks three helpers: the log of visited pages, the placing of message boxes and the file test
 * that asks the user before it tries again. The log is written to a real temporary folder and read
 * back byte for byte. Box placement is plain arithmetic on rectangles. The file test gets its
 * probe, its boxes and its way of ending the program from the caller, so failures and answers can
 * be scripted.
 */
#include "BoxPlacement.h"
#include "Fakes.h"
#include "FileExists.h"
#include "HistoryLog.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace halcyra;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the CR LF pairs as they are on disk, which the byte comparisons need.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(HistoryLog, RecordBytesAndAppends) {
    EXPECT_EQ(historyRecord("zr010001.zr"), std::string("\"zr010001.zr\"\r\n"));
    // Eleven characters of name, two quotes, CR and LF make 15.
    EXPECT_EQ(historyRecord("zr010001.zr").size(), 15u);
    EXPECT_EQ(historyRecord("caf\xC3\xA9.zr"), std::string("\"caf\xE9.zr\"\r\n")); // Windows-1252

    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("hist-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string userDataDir = dir.string() + "/";
    appendHistory(userDataDir, "zrg.zr");
    EXPECT_EQ(readAll(dir / "history.zr"), "\"zrg.zr\"\r\n");
    appendHistory(userDataDir, "zr070015.zr");
    // The same page twice in a row gives two records: the log appends and does not merge repeats.
    appendHistory(userDataDir, "zr070015.zr");
    EXPECT_EQ(readAll(dir / "history.zr"), "\"zrg.zr\"\r\n\"zr070015.zr\"\r\n\"zr070015.zr\"\r\n");

    // no folder: nothing is written and nothing is reported
    appendHistory(userDataDir + "missing/", "zrg.zr");
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::remove_all(dir);
}

TEST(BoxPlacement, OffsetsAndCentring) {
    // The four numbers are left, top, right and bottom. An offset counts from the owner's left or
    // top edge, so -150 gives 400 - 150 = 250 and 80 gives 300 + 80 = 380.
    const ScreenRect owner{400, 300, 1000, 700};
    EXPECT_EQ(placeBox(owner, 300, 120, BoxAxis::at(-150), BoxAxis::at(80)),
              (BoxPosition{250, 380}));
    EXPECT_EQ(placeBox(owner, 300, 120, BoxAxis::at(100), BoxAxis::at(80)),
              (BoxPosition{500, 380}));

    // centring truncates toward zero: (300 - 401) / 2 is -50, not -51
    const ScreenRect narrow{10, 20, 310, 220};
    EXPECT_EQ(placeBox(narrow, 401, 100, BoxAxis::fromText("Center"), BoxAxis::at(0)).left,
              10 - 50);
    EXPECT_EQ(placeBox(narrow, 100, 101, BoxAxis::at(0), BoxAxis::fromText("CENTER")).top, 20 + 49);
    // the whole screen as reference
    const ScreenRect desktop{0, 0, 1920, 1080};
    // Centred on both axes: (1920 - 320) / 2 = 800 and (1080 - 120) / 2 = 480.
    EXPECT_EQ(placeBox(desktop, 320, 120, BoxAxis::fromText("center"), BoxAxis::fromText("cEnTeR")),
              (BoxPosition{800, 480}));

    EXPECT_TRUE(BoxAxis::fromText("center").center);
    EXPECT_FALSE(BoxAxis::fromText("Centre").center);
    EXPECT_EQ(BoxAxis::fromText("-150").offset, -150);
}

TEST(FileExists, RetryPromptAndCancelEndsTheProgram) {
    test::ScriptedBoxes boxes;
    int ended = 0;
    auto end = [&] { ++ended; };
    EXPECT_TRUE(
        fileExists("/x", boxes, end, [](const std::string&) { return ProbeResult::Found; }));
    EXPECT_FALSE(
        fileExists("/x", boxes, end, [](const std::string&) { return ProbeResult::Missing; }));
    EXPECT_TRUE(boxes.shown.empty());

    // One result is used up per probe: the first fails and shows the box, OK leads to the second,
    // and Missing then answers false. A third probe would read from an empty deque.
    std::deque<ProbeResult> results = {ProbeResult::Failed, ProbeResult::Missing};
    boxes.answerNext(mb::Ok);
    EXPECT_FALSE(fileExists("/x", boxes, end, [&](const std::string&) {
        auto r = results.front();
        results.pop_front();
        return r;
    }));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt, "Please run Setup on the USB");
    EXPECT_EQ(boxes.shown[0].title, "Halcyra");
    EXPECT_EQ(boxes.shown[0].style, 49);
    EXPECT_EQ(ended, 0);

    boxes.answerNext(mb::Cancel);
    // The end callback here only counts, so the call returns to the test; its answer after Cancel
    // is not checked.
    fileExists("/x", boxes, end, [](const std::string&) { return ProbeResult::Failed; });
    EXPECT_EQ(ended, 1);
}
