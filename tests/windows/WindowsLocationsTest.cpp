#include "Dispatch.h"
#include "Locations.h"
#include "PlatformNames.h"

#include <gtest/gtest.h>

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
