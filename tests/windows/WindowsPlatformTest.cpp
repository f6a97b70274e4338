#include "Channels.h"
#include "InstanceLock.h"
#include "NativeWindow.h"
#include "PlacedBoxWin32.h"
#include "Pointer.h"
#include "ProgramModule.h"
#include "ProgramStarter.h"
#include "SharedMemory.h"
#include "TestWindow.h"
#include "WindowActivation.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>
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
    HWND plain = makeTestWindow(L"Voxhall", 50, 50);
    HWND lab = makeTestWindow(L"Voxhall - lab1.cir", 80, 80);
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
    HWND owner = makeTestWindow(L"Halcyra owner", 200, 150);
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
    HWND owner = makeTestWindow(L"Halcyra nested owner", 220, 160);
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

// The pointer where the system puts it, and the left button as it is at this moment.
TEST(WindowsPointer, ThePointersPlaceAndTheLeftButton) {
    const auto pointer = makeSystemPointer();
    ASSERT_TRUE(SetCursorPos(321, 234));
    const auto still = pointer->query();
    ASSERT_TRUE(still);
    EXPECT_EQ(still->x, 321);
    EXPECT_EQ(still->y, 234);
    EXPECT_FALSE(still->leftDown);

    INPUT press{};
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ASSERT_EQ(SendInput(1, &press, sizeof press), 1u);
    pumpMessages(100);
    const auto held = pointer->query();
    INPUT release = press;
    release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &release, sizeof release);
    pumpMessages(100);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->leftDown);
    EXPECT_FALSE(pointer->query()->leftDown);
}

// The modules beside the program: a function found, the same one the second time; what is
// missing is named by its file or by the function.
TEST(WindowsModules, FindsFunctionsBesideTheProgramAndNamesWhatIsMissing) {
    std::string error;
    using Answer = int();
    auto* answer = moduleFunction<Answer>("halcyra-test-module", "halcyraTestAnswer", error);
    ASSERT_NE(answer, nullptr) << error;
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(moduleFunction<Answer>("halcyra-test-module", "halcyraTestAnswer", error), answer);

    struct Case {
        const char* module;
        const char* function;
        const char* named;
    };
    const Case missing[] = {
        {"halcyra-test-module", "halcyraNoSuchFunction", "halcyraNoSuchFunction"},
        {"halcyra-no-such-module", "halcyraTestAnswer", "halcyra-no-such-module.dll"}};
    for (const Case& c : missing) {
        error.clear();
        EXPECT_EQ(loadModuleFunction(c.module, c.function, error), nullptr) << c.module;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

// Without a setting, Calc starts the calculator every Windows has, looked for on the system's path
// as any program is (Wine brings no calculator, so its Notepad stands in for the lookup).
TEST(WindowsCalculator, TheSystemsCalculatorWhenNoneIsSet) {
    std::vector<std::string> looked;
    auto onPath = [&](const std::string& name) {
        looked.push_back(name);
        return true;
    };
    EXPECT_EQ(findCalculator("", onPath), "calc.exe");
    EXPECT_EQ(looked, std::vector<std::string>{"calc.exe"});
    EXPECT_EQ(findCalculator("C:\\Tools\\calc2.exe", onPath), "C:\\Tools\\calc2.exe");
    EXPECT_TRUE(programOnPath("notepad.exe"));
    EXPECT_TRUE(programOnPath("notepad"));
    EXPECT_FALSE(programOnPath("halcyra-no-such-program.exe"));
}

// A window's frame by its handle: the decoration is what lies between the window's rectangle and
// its inside (a caption above a framed window, nothing around a bare one), and a window kept out
// of the task bar is a tool window.
TEST(WindowsNativeWindow, FrameAndTaskBarByTheHandle) {
    struct Case {
        const wchar_t* title;
        DWORD style;
        bool captioned;
    };
    const Case cases[] = {{L"Halcyra framed", WS_OVERLAPPEDWINDOW, true},
                          {L"Halcyra bare", WS_POPUP, false}};
    for (const Case& c : cases) {
        HWND w = CreateWindowExW(0, L"STATIC", c.title, c.style, 140, 160, 500, 300, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(w, nullptr);
        keepNativeWindowOutOfTaskBar(reinterpret_cast<NativeWindowHandle>(w));
        ShowWindow(w, SW_SHOWNOACTIVATE);
        pumpMessages(300);
        const LONG_PTR extended = GetWindowLongPtrW(w, GWL_EXSTYLE);
        EXPECT_TRUE(extended & WS_EX_TOOLWINDOW);
        EXPECT_FALSE(extended & WS_EX_APPWINDOW);

        const auto frame = nativeFrameOf(reinterpret_cast<NativeWindowHandle>(w));
        ASSERT_TRUE(frame && frame->inside && frame->decoration);
        RECT outside{}, client{};
        GetWindowRect(w, &outside);
        GetClientRect(w, &client);
        const auto [left, top, right, bottom] = *frame->decoration;
        EXPECT_EQ(frame->inside->first - left, outside.left);
        EXPECT_EQ(frame->inside->second - top, outside.top);
        EXPECT_EQ(frame->inside->first + client.right + right, outside.right);
        EXPECT_EQ(frame->inside->second + client.bottom + bottom, outside.bottom);
        if (c.captioned)
            EXPECT_GT(top, GetSystemMetrics(SM_CYCAPTION) / 2);
        else
            EXPECT_EQ((std::array{left, top, right, bottom}), (std::array{0, 0, 0, 0}));
        DestroyWindow(w);
    }
    EXPECT_FALSE(nativeFrameOf(0));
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
