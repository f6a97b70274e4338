#include "Locations.h"
#include "CourseSetting.h"
#include "Fakes.h"
#include "FolderExists.h"

#include <gtest/gtest.h>

using namespace halcyra;

TEST(Locations, FromTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string home, appData, userDataDir, progFiles;
    };
    const Case cases[] = {
        {{{"APPDATA", "/data/u"}, {"ProgramFiles(x86)", "/pf86"}, {"ProgramFiles", "/pf"}},
         "/home/u",
         "/data/u",
         "/data/u/Orvenco/ZR/",
         "/pf86"},
        {{{"ProgramFiles", "/apps"}},
         "/home/u",
         "/home/u/.local/share",
         "/home/u/.local/share/Orvenco/ZR/",
         "/apps"},
        {{{"XDG_DATA_HOME", "/xdg"}, {"ProgramFiles(x86)", ""}},
         "/home/u",
         "/xdg",
         "/xdg/Orvenco/ZR/",
         "/opt"},
        // no home at all: never the root of the file system
        {{}, "", "", "Orvenco/ZR/", "/opt"},
    };
    for (const auto& c : cases) {
        const Locations l = resolveLocations(MapEnvironment(c.env), c.home, "/prog");
        EXPECT_EQ(l.appDataDir, c.appData);
        EXPECT_EQ(l.userDataDir, c.userDataDir);
        EXPECT_EQ(l.programFilesDir, c.progFiles);
        EXPECT_EQ(l.programDir, "/prog");
    }
}

TEST(Locations, CourseSetting) {
    auto probe = [](const std::string& f) { return f == "/courses/demo"; };

    EXPECT_EQ(parseCourseSetting("", probe).value, kDefaultCourseAddress);
    EXPECT_EQ(parseCourseSetting("https://h.example/zr_cbt/zr/", probe).kind,
              CourseSetting::Kind::Remote);
    EXPECT_EQ(parseCourseSetting("http://h.example/zr_cbt/zr", probe).value,
              "http://h.example/zr_cbt/zr/");
    EXPECT_EQ(parseCourseSetting("http://h.example/other/", probe).kind,
              CourseSetting::Kind::Invalid);
    EXPECT_EQ(parseCourseSetting("/courses/demo", probe).kind, CourseSetting::Kind::LocalFolder);
    EXPECT_EQ(parseCourseSetting("/nowhere", probe).kind, CourseSetting::Kind::Invalid);
}

TEST(FolderExists, AnswersAndRetryPrompt) {
    test::ScriptedBoxes boxes;
    int probes = 0;
    auto never = [&](const std::string&) {
        ++probes;
        return ProbeResult::Found;
    };
    EXPECT_FALSE(folderExists("", boxes, never));
    EXPECT_EQ(probes, 0);
    EXPECT_TRUE(boxes.shown.empty());

    EXPECT_TRUE(folderExists("/x/", boxes, [](const std::string&) { return ProbeResult::Found; }));
    EXPECT_FALSE(
        folderExists("/x/", boxes, [](const std::string&) { return ProbeResult::Missing; }));
    EXPECT_TRUE(boxes.shown.empty());

    // A failing test asks "File Error"; OK repeats it, Cancel answers false.
    std::deque<ProbeResult> results = {ProbeResult::Failed, ProbeResult::Found};
    auto scripted = [&](const std::string&) {
        auto r = results.front();
        results.pop_front();
        return r;
    };
    boxes.answerNext(mb::Ok);
    EXPECT_TRUE(folderExists("/x/", boxes, scripted));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt, "File Error");
    EXPECT_EQ(boxes.shown[0].title, "File Error");
    EXPECT_EQ(boxes.shown[0].style, 49);

    boxes.answerNext(mb::Cancel);
    EXPECT_FALSE(
        folderExists("/x/", boxes, [](const std::string&) { return ProbeResult::Failed; }));
}

TEST(FolderExists, RealFolders) {
    test::ScriptedBoxes boxes;
    EXPECT_TRUE(folderExists("/tmp/", boxes));
    EXPECT_TRUE(folderExists("/tmp", boxes));
    EXPECT_FALSE(folderExists("/no/such/folder/", boxes));
}
