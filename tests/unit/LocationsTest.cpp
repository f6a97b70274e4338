/*
 * Checks how the viewer settles its folders, its course and its other settings, and how it probes
 * a folder before using it. parseSettingsFile() turns text into a SettingsFile, Settings lays the
 * environment over a list of these, and get() answers with a value and where it was read. Folder
 * locations, the course check and the messages for the user build on that answer. Environments,
 * file texts, probes and message boxes are supplied by the tests, while RealFolders looks at the
 * disk itself.
 */
#include "Locations.h"
#include "CourseSetting.h"
#include "Fakes.h"
#include "FolderExists.h"
#include "KeptValues.h"
#include "PlatformNames.h"
#include "SessionBus.h"
#include "SettingsCheck.h"

#include <sstream>

#include <gtest/gtest.h>

using namespace halcyra;

TEST(Locations, FromTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string home, appData, userDataDir, progFiles;
    };
    // APPDATA comes first for the data folder, then XDG_DATA_HOME, then .local/share under the
    // home. ProgramFiles(x86) comes before ProgramFiles, and an empty value counts as unset: the
    // third case falls through to /opt.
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
        const MapEnvironment env(c.env);
        const Locations l = resolveLocations(Settings(env, {}), env, c.home, "/prog");
        EXPECT_EQ(l.appDataDir, c.appData);
        // userDataDir ends in a slash and appDataDir does not. With no home the result is the
        // relative Orvenco/ZR/, because joining an empty folder with a slash would point at the
        // root.
        EXPECT_EQ(l.userDataDir, c.userDataDir);
        EXPECT_EQ(l.programFilesDir, c.progFiles);
        EXPECT_EQ(l.programDir, "/prog");
    }
}

// Each setting: the environment first (the Linux name, then the Windows names), then the user's
// settings file, then the system's.
TEST(Settings, TheEnvironmentWinsOverTheFilesAndTheUsersFileOverTheSystems) {
    std::istringstream userText(
        "# the user's own\n[Viewer]\nCourse = /home/u/course \nCalculator=kcalc\n");
    std::istringstream systemText(
        "[Other]\nCourse=/elsewhere\n[Viewer]\nCourse=https://school.example/zr_cbt/zr/\n"
        "Programs=/srv/simulators\n; Data=/not/read\nUnknown=1\n");
    // The order of the list is the order of precedence: the first file that has a setting supplies
    // it.
    const std::vector<SettingsFile> files = {
        parseSettingsFile(userText, "/home/u/.config/halcyra/viewer.conf"),
        parseSettingsFile(systemText, "/etc/xdg/halcyra/viewer.conf")};
    // The two are Course and Programs; the key Unknown is not stored among the values either.
    EXPECT_EQ(files[1].values.size(), 2u); // other sections and comments passed over

    const MapEnvironment none;
    const Settings fromFiles(none, files);
    EXPECT_EQ(fromFiles.get(Setting::Course).value, "/home/u/course");
    EXPECT_EQ(fromFiles.get(Setting::Course).source,
              "the settings file /home/u/.config/halcyra/viewer.conf, line 3");
    // Precedence works setting by setting, not file by file. The user's file has no Programs, so
    // the system's value shows through even though the user's Course won.
    EXPECT_EQ(fromFiles.get(Setting::Programs).value, "/srv/simulators");
    EXPECT_EQ(fromFiles.get(Setting::Programs).source,
              "the settings file /etc/xdg/halcyra/viewer.conf, line 5");
    // Data appears only behind a semicolon, so it stays unset instead of becoming an empty value
    // that counts.
    EXPECT_FALSE(fromFiles.get(Setting::Data).isSet());

    struct Case {
        std::map<std::string, std::string> env;
        Setting setting;
        std::string value, source;
    };
    const Case cases[] = {
        {{{"HALCYRA_COURSE", "/c"}},
         Setting::Course,
         "/c",
         "the environment variable HALCYRA_COURSE"},
        {{{"HALCYRA_PROGRAMS", "/p"}, {"ProgramFiles(x86)", "/x86"}},
         Setting::Programs,
         "/p",
         "the environment variable HALCYRA_PROGRAMS"},
        {{{"ProgramFiles(x86)", "/x86"}, {"ProgramFiles", "/pf"}},
         Setting::Programs,
         "/x86",
         "the environment variable ProgramFiles(x86)"},
        {{{"ProgramFiles", "/pf"}},
         Setting::Programs,
         "/pf",
         "the environment variable ProgramFiles"},
        {{{"APPDATA", "/a"}}, Setting::Data, "/a", "the environment variable APPDATA"},
        {{{"HALCYRA_DATA", "/d"}, {"APPDATA", "/a"}},
         Setting::Data,
         "/d",
         "the environment variable HALCYRA_DATA"},
        {{{"HALCYRA_CALCULATOR", ""}},
         Setting::Calculator,
         "kcalc",
         "the settings file /home/u/.config/halcyra/viewer.conf, line 4"},
    };
    for (const Case& c : cases) {
        const MapEnvironment env(c.env);
        const SettingValue v = Settings(env, files).get(c.setting);
        EXPECT_EQ(v.value, c.value) << settingKey(c.setting);
        EXPECT_EQ(v.source, c.source) << settingKey(c.setting);
    }
}

TEST(Settings, WhereTheFilesAreLookedFor) {
    // With neither variable set, the search uses .config under the home and then /etc/xdg, the
    // defaults of the XDG base directory convention.
    EXPECT_EQ(settingsFilePaths(MapEnvironment(), "/home/u"),
              (std::vector<std::string>{"/home/u/.config/halcyra/viewer.conf",
                                        "/etc/xdg/halcyra/viewer.conf"}));
    // The user's folder comes first, matching the precedence Settings gives to its list. The empty
    // part between the two colons is dropped; kept, it would add /halcyra/viewer.conf at the root.
    EXPECT_EQ(settingsFilePaths(
                  MapEnvironment({{"XDG_CONFIG_HOME", "/cfg"}, {"XDG_CONFIG_DIRS", "/a::/b"}}),
                  "/home/u"),
              (std::vector<std::string>{"/cfg/halcyra/viewer.conf", "/a/halcyra/viewer.conf",
                                        "/b/halcyra/viewer.conf"}));
}

TEST(Settings, WrongSettingsNameThemselvesTheirValueAndWhereTheyWereRead) {
    const MapEnvironment env(
        {{"HALCYRA_COURSE", "http://h.example/other/"}, {"HALCYRA_PROGRAMS", "/missing"}});
    const Settings settings(env, {});
    // The probe finds no folder at all, which does not matter here: an http address is judged by
    // its ending.
    const CourseSetting course = parseCourseSetting(settings.get(Setting::Course).value,
                                                    [](const std::string&) { return false; });
    const auto isFolder = [](const std::string& f) { return f == "/opt"; };
    const auto problems = checkSettings(settings, course);
    // One problem although two settings are wrong, since the missing programs folder is reported
    // by checkProgramsFolder() instead.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].describe(),
              "The setting Course (\"http://h.example/other/\", read from the environment "
              "variable HALCYRA_COURSE): a course address must end in /zr_cbt/zr/.");
    // A programs folder that does not exist keeps no course from showing: it is told apart.
    const auto programs = checkProgramsFolder(settings, isFolder);
    // Stops the test here if there is no problem, as the next line dereferences the optional.
    ASSERT_TRUE(programs);
    EXPECT_EQ(programs->describe(),
              "The setting Programs (\"/missing\", read from the environment variable "
              "HALCYRA_PROGRAMS): the folder does not exist, so no exercise can start its "
              "simulator.");
    // Nothing set: the defaults are not checked.
    const MapEnvironment none;
    const Settings defaults(none, {});
    // An empty course value stands for the built-in address and so is valid, even with a probe
    // that finds nothing.
    EXPECT_TRUE(
        checkSettings(defaults, parseCourseSetting("", [](const std::string&) { return false; }))
            .empty());
    EXPECT_FALSE(checkProgramsFolder(defaults, isFolder));
}

// A settings file as administrators write them: names in any letter case and a byte order mark, as
// the system's own reader takes them on Windows; a line that cannot be read is kept with its number
// and why, never passed over in silence.
TEST(Settings, NamesInAnyCaseAndLinesThatCannotBeRead) {
    struct Case {
        const char* text;
        const char* course;                                  // what the file sets, "" for nothing
        std::vector<std::pair<int, std::string>> unreadable; // line, and a word of why
    };
    // A bad line does not end the reading: after "Course /c" the next line still sets /d. A broken
    // header opens no section, so the Course below it is lost, yet only the header is reported.
    // Keys of other sections, such as a path under Zoom, are passed over without complaint.
    const Case cases[] = {
        {"[viewer]\ncourse=/c\n", "/c", {}},
        {"[ VIEWER ]\r\nCOURSE = /c \r\n", "/c", {}},
        {"\xEF\xBB\xBF[Viewer]\r\nCourse=/c\r\n", "/c", {}}, // as an editor on Windows saves it
        {"[Zoom]\n/home/u/course=150\n[Viewer]\nCourse=/c\n", "/c", {}},
        {"[Viewer\nCourse=/c\n", "", {{1, "header"}}},
        {"Course=/c\n[Viewer]\n", "", {{1, "before any section"}}},
        {"[Viewer]\nCourse /c\nCourse=/d\n", "/d", {{2, "key=value"}}},
        {"[Viewer]\nCourze=/c\n=/d\n", "", {{2, "no setting Courze"}, {3, "no key"}}},
        {"[Other]\nKey=1\n; comment\n# comment\n\n", "", {}},
    };
    for (const Case& c : cases) {
        // Names the text in each failure message, since the checks below do not print it
        // themselves.
        SCOPED_TRACE(c.text);
        std::istringstream text(c.text);
        const SettingsFile file = parseSettingsFile(text, "/etc/xdg/halcyra/viewer.conf");
        const auto course = file.values.find("Course");
        // The lookup uses one exact spelling, so the parser has to store the key as "Course"
        // however the file writes it.
        EXPECT_EQ(course == file.values.end() ? "" : course->second, c.course);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(file.unreadable.size(), c.unreadable.size());
        for (std::size_t i = 0; i < c.unreadable.size(); ++i) {
            EXPECT_EQ(file.unreadable[i].number, c.unreadable[i].first);
            // Just a word of the reason is compared, which leaves the rest of the sentence free to
            // change.
            EXPECT_NE(file.unreadable[i].reason.find(c.unreadable[i].second), std::string::npos)
                << file.unreadable[i].reason;
        }
    }

    // Each named with its file, line and text; the pages that explain a course not shown say it,
    // and that the built-in address was tried when no setting names a course.
    std::istringstream broken("[Viewer\ncourse=https://s.example/zr_cbt/zr/\n");
    const MapEnvironment none;
    const Settings settings(none, {parseSettingsFile(broken, "/etc/xdg/halcyra/viewer.conf")});
    EXPECT_EQ(settingsNotes(settings),
              (std::vector<std::string>{
                  "The settings file /etc/xdg/halcyra/viewer.conf, line 1 (\"[Viewer\"), cannot "
                  "be read: a section's header is its name between [ and ].",
                  "No setting names the course, so the viewer tried its built-in address "
                  "https://course.example.com/zr_cbt/zr/."}));
    const MapEnvironment course(std::map<std::string, std::string>{{"HALCYRA_COURSE", "/c"}});
    // With a course named and no unreadable line there is nothing to explain, and the list is
    // empty.
    EXPECT_EQ(settingsNotes(Settings(course, {})), std::vector<std::string>{});

    // The values the program keeps are found in a section written in any case too.
    EXPECT_EQ(keptValueIn("[zoom]\nk=150\n", "Zoom", "k"), "150");
}

// The log file lies in the user's folder for such state, never at the root of the file system.
TEST(Locations, TheLogAndStateFiles) {
    const MapEnvironment state(std::map<std::string, std::string>{{"XDG_STATE_HOME", "/s"}});
    // XDG_STATE_HOME takes precedence over the home, which is used through .local/state when the
    // variable is missing.
    EXPECT_EQ(logFilePath(state, "/home/u"), "/s/halcyra/viewer.log");
    EXPECT_EQ(logFilePath(MapEnvironment(), "/home/u"), "/home/u/.local/state/halcyra/viewer.log");
    // With neither a variable nor a home the path is empty, which a caller has to take as no log
    // file. Joining the parts anyway would give /.local/state at the root.
    EXPECT_EQ(logFilePath(MapEnvironment(), ""), "");
    EXPECT_EQ(stateFilePath(state, "/home/u"), "/s/halcyra/state.ini");
    EXPECT_EQ(stateFilePath(MapEnvironment(), ""), "");
}

// Without a session bus the program names none rather than have one started that outlives it;
// a bus it has is kept.
TEST(Platform, NoSessionBusIsStarted) {
    // One socket exists in this test, so a runtime folder counts as having a bus only when it is
    // /run/user/1000.
    const auto socketAt = [](const std::string& path) { return path == "/run/user/1000/bus"; };
    struct Case {
        std::map<std::string, std::string> env;
        std::optional<std::string> set;
    };
    // An empty optional means the bus address is left alone. The third case finds the socket named
    // bus in its runtime folder, while the second has a folder without one. In the last case an
    // address already set is kept even though the probe knows no socket at /tmp/bus.
    const Case cases[] = {
        {{}, "disabled:"},
        {{{"XDG_RUNTIME_DIR", "/tmp/elsewhere"}}, "disabled:"},
        {{{"XDG_RUNTIME_DIR", "/run/user/1000"}}, std::nullopt},
        {{{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/bus"}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sessionBusToSet(MapEnvironment(c.env), socketAt), c.set);
}

TEST(Locations, CourseSetting) {
    auto probe = [](const std::string& f) { return f == "/courses/demo"; };

    EXPECT_EQ(parseCourseSetting("", probe).value, kDefaultCourseAddress);
    EXPECT_EQ(parseCourseSetting("https://h.example/zr_cbt/zr/", probe).kind,
              CourseSetting::Kind::Remote);
    // A missing final slash is added rather than refused, so page names can follow the address
    // directly.
    EXPECT_EQ(parseCourseSetting("http://h.example/zr_cbt/zr", probe).value,
              "http://h.example/zr_cbt/zr/");
    EXPECT_EQ(parseCourseSetting("http://h.example/other/", probe).kind,
              CourseSetting::Kind::Invalid);
    // A value that is no web address is taken as a folder, and the probe decides between
    // LocalFolder and Invalid.
    EXPECT_EQ(parseCourseSetting("/courses/demo", probe).kind, CourseSetting::Kind::LocalFolder);
    EXPECT_EQ(parseCourseSetting("/nowhere", probe).kind, CourseSetting::Kind::Invalid);
}

TEST(FolderExists, AnswersAndRetryPrompt) {
    test::ScriptedBoxes boxes;
    int probes = 0;
    // Answers Found although it must not be called: if the empty name were probed, both the result
    // and the count would show it.
    auto never = [&](const std::string&) {
        ++probes;
        return ProbeResult::Found;
    };
    EXPECT_FALSE(folderExists("", boxes, never));
    EXPECT_EQ(probes, 0);
    EXPECT_TRUE(boxes.shown.empty());

    // Found and Missing are definite answers, so neither of these calls may bring up a box.
    EXPECT_TRUE(folderExists("/x/", boxes, [](const std::string&) { return ProbeResult::Found; }));
    EXPECT_FALSE(
        folderExists("/x/", boxes, [](const std::string&) { return ProbeResult::Missing; }));
    EXPECT_TRUE(boxes.shown.empty());

    // A failing test asks "File Error"; OK repeats it, Cancel answers false.
    std::deque<ProbeResult> results = {ProbeResult::Failed, ProbeResult::Found};
    // Each probe takes the next result from the queue, which lets the repeated one succeed after
    // the first has failed.
    auto scripted = [&](const std::string&) {
        auto r = results.front();
        results.pop_front();
        return r;
    };
    // The answer has to be queued before the call, because folderExists() asks for it while it
    // runs.
    boxes.answerNext(mb::Ok);
    EXPECT_TRUE(folderExists("/x/", boxes, scripted));
    // One box for two probes: the second found the folder, so there was nothing more to ask.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt, "File Error");
    EXPECT_EQ(boxes.shown[0].title, "File Error");
    EXPECT_EQ(boxes.shown[0].style, 49);

    // This probe fails every time, so Cancel is what ends the asking; OK would lead to another
    // probe and another box.
    boxes.answerNext(mb::Cancel);
    EXPECT_FALSE(
        folderExists("/x/", boxes, [](const std::string&) { return ProbeResult::Failed; }));
}

TEST(FolderExists, RealFolders) {
    // No probe is passed below, so the default one runs against the real file system, and no box
    // answer is queued because none of these folders should make it fail.
    test::ScriptedBoxes boxes;
    EXPECT_TRUE(folderExists("/tmp/", boxes));
    // The slash at the end makes no difference to the answer.
    EXPECT_TRUE(folderExists("/tmp", boxes));
    EXPECT_FALSE(folderExists("/no/such/folder/", boxes));
}
