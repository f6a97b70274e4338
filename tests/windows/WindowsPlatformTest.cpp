#include "Channels.h"
#include "InstanceLock.h"
#include "PlacedBoxWin32.h"
#include "ProgramStarter.h"
#include "SharedMemory.h"
#include "WindowActivation.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <windows.h>

using namespace halcyra;

namespace {

std::string selfPath() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// Runs this program again with the arguments and waits for its exit code.
int runChild(const std::string& arguments) {
    std::string commandLine = "\"" + selfPath() + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// What a second copy does: the exercise written into the circuit channel.
int childWritesExercise(const std::string& scope, const std::string& path) {
    auto memory = makeSystemSharedMemory(scope);
    Channels channels(*memory, nullptr);
    channels.open();
    channels.putExerciseRequest(path, 3);
    channels.close();
    return 0;
}

int childLeavesAMark(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return 1;
    CloseHandle(f);
    return 0;
}

int childAsksTheLock(const std::string& scope) {
    return makeSystemInstanceLock({}, scope)->anotherCopyRunning() ? 1 : 0;
}

HWND makeWindow(const wchar_t* title, int x, int y) {
    static const wchar_t* kClass = L"HalcyraTestWindow";
    static const bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = DefWindowProcW;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = kClass;
        return RegisterClassW(&c) != 0;
    }();
    (void)registered;
    HWND w = CreateWindowExW(0, kClass, title, WS_OVERLAPPEDWINDOW, x, y, 600, 400, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return w;
}

void pumpMessages(int ms) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (GetTickCount() < end) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        Sleep(10);
    }
}

// Waits for a shown box with that title, lets its placement happen, notes where it stands and
// answers it; nothing when no such box shows within ten seconds. Runs beside the box's own thread.
std::optional<RECT> answerBox(const wchar_t* title, WPARAM answer) {
    for (int i = 0; i < 500; ++i) {
        Sleep(20);
        HWND box = FindWindowW(L"#32770", title);
        if (box && IsWindowVisible(box)) {
            Sleep(200); // the placement happens as the box takes the activation
            RECT where{};
            GetWindowRect(box, &where);
            PostMessageW(box, WM_COMMAND, answer, 0);
            return where;
        }
    }
    return std::nullopt;
}

} // namespace

TEST(WindowsChannels, WhatOneProcessWritesTheOtherReadsUnderTheChannelNames) {
    const std::string scope = "wtest" + std::to_string(GetCurrentProcessId());
    auto memory = makeSystemSharedMemory(scope);
    Channels channels(*memory, nullptr);
    channels.open(); // held open here, so the mapping outlives the child
    ASSERT_EQ(runChild("--write-exercise " + scope + " C:\\Users\\t\\lab1.ckt"), 0);
    EXPECT_TRUE(channels.exerciseNamePresent());
    SharedRegion name = memory->openOrCreate("AmplisName", 255).region;
    ASSERT_TRUE(name.usable());
    EXPECT_STREQ(reinterpret_cast<const char*>(name.data), "C:\\Users\\t\\lab1.ckt");
    SharedRegion code = memory->openOrCreate("AmplisPrev", 1).region;
    EXPECT_EQ(code.data[0], 3);
    memory->close(code);
    memory->close(name);

    // The names are the channels' own: a mapping opened by that exact name sees the same bytes.
    HANDLE raw = OpenFileMappingA(FILE_MAP_READ, FALSE, (scope + "-AmplisName").c_str());
    ASSERT_NE(raw, nullptr);
    CloseHandle(raw);
    channels.close();
}

TEST(WindowsInstanceLock, TheFirstCopyHoldsItUntilItEnds) {
    const std::string scope = "wlock" + std::to_string(GetCurrentProcessId());
    EXPECT_EQ(runChild("--ask-lock " + scope), 0); // nobody holds it yet
    auto lock = makeSystemInstanceLock({}, scope);
    ASSERT_FALSE(lock->anotherCopyRunning());
    EXPECT_EQ(runChild("--ask-lock " + scope), 1);
    lock.reset();
    EXPECT_EQ(runChild("--ask-lock " + scope), 0);
}

TEST(WindowsProgramStart, AProgramStartsWithItsArgumentsAndAMissingOneIsReported) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string mark =
        std::string(folder) + "halcyra start " + std::to_string(GetCurrentProcessId());
    DeleteFileA(mark.c_str());
    auto starter = makeSystemProgramStarter();
    ASSERT_TRUE(
        starter->start(selfPath(), {"--leave-mark", mark}, WindowStyle::MaximizedWithFocus));
    bool marked = false;
    for (int i = 0; i < 300 && !marked; ++i) {
        Sleep(50);
        marked = GetFileAttributesA(mark.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    EXPECT_TRUE(marked); // the argument with a space in it arrived whole
    DeleteFileA(mark.c_str());
    EXPECT_FALSE(starter->start("C:\\nowhere\\missing.exe", {}, WindowStyle::NormalWithFocus));
}

TEST(WindowsActivation, ExactTitleFirstThenPrefix) {
    HWND plain = makeWindow(L"Voxhall", 50, 50);
    HWND lab = makeWindow(L"Voxhall - lab1.cir", 80, 80);
    pumpMessages(300);
    auto activator = makeSystemWindowActivator();
    ASSERT_TRUE(activator->activateByTitle("Voxhall -"));
    pumpMessages(300);
    EXPECT_EQ(GetForegroundWindow(), lab); // "Voxhall" alone is not "Voxhall -"
    ASSERT_TRUE(activator->activateByTitle("Voxhall"));
    pumpMessages(300);
    EXPECT_EQ(GetForegroundWindow(), plain);
    EXPECT_FALSE(activator->activateByTitle("Ampliscope"));
    DestroyWindow(lab);
    DestroyWindow(plain);
}

TEST(WindowsPlacedBox, TheBoxStandsAtTheOwnersCornerPlusTheOffsets) {
    HWND owner = makeWindow(L"Halcyra owner", 200, 150);
    pumpMessages(300);
    RECT ownerRect;
    GetWindowRect(owner, &ownerRect);
    const LONG_PTR procedureBefore = GetWindowLongPtrW(owner, GWLP_WNDPROC);

    std::optional<RECT> boxRect;
    std::thread answerer([&] { boxRect = answerBox(L"Halcyra test", IDOK); });
    const int answer = showPlacedBoxWin32(owner, "Do you want to quit?", MB_OK, "Halcyra test",
                                          false, BoxAxis::at(100), BoxAxis::at(80));
    answerer.join();
    ASSERT_TRUE(boxRect);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(boxRect->left, ownerRect.left + 100);
    EXPECT_EQ(boxRect->top, ownerRect.top + 80);
    // The owner's own procedure is back once the box is gone.
    EXPECT_EQ(GetWindowLongPtrW(owner, GWLP_WNDPROC), procedureBefore);
    DestroyWindow(owner);
}

// A second box asked for while the first is shown (a timer of the owner's thread fires inside the
// first box's loop): both are answered, the first stands at its place, the owner's procedure is
// back at the end.
TEST(WindowsPlacedBox, ASecondBoxWhileOneIsShownIsSafe) {
    HWND owner = makeWindow(L"Halcyra nested owner", 220, 160);
    pumpMessages(300);
    RECT ownerRect;
    GetWindowRect(owner, &ownerRect);
    const LONG_PTR procedureBefore = GetWindowLongPtrW(owner, GWLP_WNDPROC);

    static HWND timerOwner;
    static int secondAnswer;
    timerOwner = owner;
    secondAnswer = 0;
    SetTimer(owner, 1, 300, [](HWND window, UINT, UINT_PTR id, DWORD) {
        KillTimer(window, id);
        secondAnswer = showPlacedBoxWin32(timerOwner, "Second", MB_OKCANCEL, "Halcyra second",
                                          false, BoxAxis::at(50), BoxAxis::at(40));
    });

    std::optional<RECT> firstRect, secondRect;
    std::thread answerer([&] {
        // the second box first: it stands in front of the first
        secondRect = answerBox(L"Halcyra second", IDCANCEL);
        for (int i = 0; i < 500 && FindWindowW(L"#32770", L"Halcyra second"); ++i)
            Sleep(20);
        firstRect = answerBox(L"Halcyra first", IDOK);
    });
    const int firstAnswer = showPlacedBoxWin32(owner, "First", MB_OK, "Halcyra first", false,
                                               BoxAxis::at(100), BoxAxis::at(80));
    answerer.join();
    ASSERT_TRUE(firstRect);
    EXPECT_EQ(firstAnswer, IDOK);
    EXPECT_EQ(secondAnswer, IDCANCEL);
    EXPECT_TRUE(secondRect); // it was shown
    EXPECT_EQ(firstRect->left, ownerRect.left + 100);
    EXPECT_EQ(firstRect->top, ownerRect.top + 80);
    EXPECT_EQ(GetWindowLongPtrW(owner, GWLP_WNDPROC), procedureBefore);
    DestroyWindow(owner);
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--write-exercise")
        return childWritesExercise(argv[2], argv[3]);
    if (argc == 3 && std::string(argv[1]) == "--leave-mark")
        return childLeavesAMark(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--ask-lock")
        return childAsksTheLock(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
