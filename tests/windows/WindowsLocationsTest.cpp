#include "CommandLineRequest.h"
#include "Locations.h"
#include "PlatformNames.h"
#include "Settings.h"
#include "Simulators.h"
#include "Wide.h"
#include "WindowsCommandLine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <windows.h>

using namespace halcyra;

// The locations with the real Windows variables, separators and program names.
TEST(WindowsLocations, FoldersProgramsAndExercisePaths) {
    MapEnvironment env({{"APPDATA", "C:\\Users\\t\\AppData\\Roaming"},
                        {"ProgramFiles(x86)", "C:\\Program Files (x86)"},
                        {"ProgramFiles", "C:\\Program Files"}});
    const Locations l = resolveLocations(Settings(env, {}), env, "C:\\Users\\t", "C:\\Halcyra");
    EXPECT_EQ(l.userDataDir, "C:\\Users\\t\\AppData\\Roaming\\Orvenco\\ZR\\");
    EXPECT_EQ(l.programFilesDir, "C:\\Program Files (x86)");
    const MapEnvironment apps(std::map<std::string, std::string>{{"ProgramFiles", "D:\\Apps"}});
    EXPECT_EQ(programFilesDirFrom(Settings(apps, {})), "D:\\Apps");
    const MapEnvironment none;
    EXPECT_EQ(programFilesDirFrom(Settings(none, {})), "C:\\Program Files");

    EXPECT_EQ(simulatorInfo(Simulator::Ampliscope, l.programFilesDir).program,
              "C:\\Program Files (x86)\\Orvenco\\Ampliscope\\amplis.exe");
    EXPECT_EQ(simulatorInfo(Simulator::Voxhall, l.programFilesDir).program,
              "C:\\Program Files (x86)\\Orvenco\\Voxhall\\Voxhall.exe");
    const DispatchFolders folders{l.appDataDir, l.programDir};
    EXPECT_EQ(classifyCommandLine("lab1.ckt", folders).path,
              "C:\\Users\\t\\AppData\\Roaming\\Orvenco\\Ampliscope\\ZR_CKTS\\lab1.ckt");
    EXPECT_EQ(classifyCommandLine("lab3.cir", folders).path,
              "C:\\Users\\t\\AppData\\Roaming\\Orvenco\\Voxhall\\KEV_CIRS\\lab3.cir");
    EXPECT_EQ(classifyCommandLine("/PRAC=07", folders).path, "C:\\Halcyra\\ch07test.exe");
    EXPECT_EQ(classifyCommandLine("/PRAC=..\\07", folders).path, "");
}

// The settings files on Windows: the user's in %APPDATA%, then the classroom's in %ProgramData%,
// the environment winning over both; folders named outside ASCII are read too. A file as an editor
// of the system writes it (a byte order mark, names in any case) is read as the system's own reader
// of such files reads it, and a line that cannot be read is named with its file and number.
TEST(WindowsSettings, TheUsersFileThenTheClassroomsThenTheEnvironment) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("halcyra-settings-" + std::to_string(GetCurrentProcessId()));
    const fs::path roaming = root / L"Jos\u00e9" / "Roaming", machine = root / "ProgramData";
    fs::create_directories(roaming / "halcyra");
    fs::create_directories(machine / "halcyra");
    std::ofstream(roaming / "halcyra" / "viewer.conf")
        << "\xEF\xBB\xBF[viewer]\r\ncourse = D:\\Courses\\Mine\r\n";
    std::ofstream(machine / "halcyra" / "viewer.conf")
        << "[Viewer]\nCourse=https://school.example/zr_cbt/zr/\nCALCULATOR=C:\\Tools\\calc.exe\n"
           "Programs C:\\Simulators\n";

    // The variables as the system hands them over, read back as UTF-8.
    SetEnvironmentVariableW(L"APPDATA", roaming.wstring().c_str());
    SetEnvironmentVariableW(L"ProgramData", machine.wstring().c_str());
    SetEnvironmentVariableW(L"HALCYRA_COURSE", nullptr);
    const SystemEnvironment env;
    const std::string appData = env.get("APPDATA");
    EXPECT_EQ(fs::path(std::u8string(appData.begin(), appData.end())), roaming);

    const std::vector<std::string> paths = settingsFilePaths(env, env.get("USERPROFILE"));
    ASSERT_EQ(paths.size(), 2u);
    const Settings settings(env, readSettingsFiles(paths));
    EXPECT_EQ(settings.get(Setting::Course).value, "D:\\Courses\\Mine");
    EXPECT_EQ(settings.get(Setting::Course).source, "the settings file " + paths[0] + ", line 2");
    EXPECT_EQ(settings.get(Setting::Calculator).value, "C:\\Tools\\calc.exe");
    EXPECT_EQ(settings.get(Setting::Calculator).source,
              "the settings file " + paths[1] + ", line 3");
    ASSERT_EQ(settings.unreadableLines().size(), 1u);
    EXPECT_EQ(settings.unreadableLines()[0].path, paths[1]);
    EXPECT_EQ(settings.unreadableLines()[0].number, 4);

    SetEnvironmentVariableW(L"HALCYRA_COURSE", L"E:\\Course");
    EXPECT_EQ(settings.get(Setting::Course).value, "E:\\Course");
    SetEnvironmentVariableW(L"HALCYRA_COURSE", nullptr);
    fs::remove_all(root);
}

// The launcher's command line: what follows its own name is handed over exactly; the arguments
// it decides by are the system's split of that line.
TEST(WindowsCommandLine, TheLineAfterTheProgramAndItsArguments) {
    struct Case {
        const wchar_t* line;
        const wchar_t* after;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {L"halcyra-viewer.exe", L"", {}},
        {L"\"C:\\Program Files\\Halcyra\\halcyra-viewer.exe\"", L"", {}},
        {L"\"C:\\Program Files\\Halcyra\\halcyra-viewer.exe\" lab1.ckt",
         L" lab1.ckt",
         {"lab1.ckt"}},
        {L"halcyra-viewer.exe  /POPJPG=zr1 /W=3", L"  /POPJPG=zr1 /W=3", {"/POPJPG=zr1", "/W=3"}},
        {L"viewer\t\"my lab.cir\"", L"\t\"my lab.cir\"", {"my lab.cir"}},
        {L"viewer r\u00e9sum\u00e9.ckt", L" r\u00e9sum\u00e9.ckt", {"r\xc3\xa9sum\xc3\xa9.ckt"}},
        {L"viewer \"a\\\"b\" c\\\\", L" \"a\\\"b\" c\\\\", {"a\"b", "c\\\\"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commandLineAfterProgram(c.line), c.after) << narrow(c.line);
        EXPECT_EQ(programArguments(c.line), c.arguments) << narrow(c.line);
        EXPECT_EQ(windowedCommandLine(L"C:\\P\\gui.exe", c.line),
                  std::wstring(L"\"C:\\P\\gui.exe\"") + c.after);
    }
}
