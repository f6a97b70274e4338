// The Windows programs that need no window, run as the processes users run: the course server on
// the loopback address, and the launcher as a first copy and as second copies beside a stand-in
// course and stand-in simulators. This program is also its own stand-ins: copied as the windowed
// program or as a practice test, it records how it was started.

// Windows sockets ask to come before the system's other headers.
#include <winsock2.h>

#include "BridgeTable.h"
#include "InstanceLock.h"
#include "QuotedArgument.h"
#include "SharedMemory.h"
#include "Simulators.h"
#include "TestWindow.h"
#include "Wide.h"
#include "WindowsCommandLine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

using namespace halcyra;
namespace fs = std::filesystem;

namespace {

constexpr int kWindowedStandInExitCode = 7;

fs::path ownPath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void pumpFor(int ms) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (GetTickCount() < end) {
        pump();
        Sleep(10);
    }
}

// Runs a command line in a folder and waits for its exit code, answering this thread's window
// messages meanwhile (the launcher activates windows of this thread). -1 when it did not start
// or did not end within 30 seconds.
int runWaiting(std::wstring commandLine, const fs::path& folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.wstring().c_str(), &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    const DWORD end = GetTickCount() + 30000;
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT) !=
               WAIT_OBJECT_0 &&
           GetTickCount() < end)
        pump();
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &code);
    if (code == STILL_ACTIVE) {
        TerminateProcess(process.hProcess, 1);
        code = static_cast<DWORD>(-1);
    }
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

std::wstring launcherLine(const fs::path& launcher, const std::vector<std::string>& arguments) {
    std::wstring line = quotedArgument(launcher.wstring());
    for (const std::string& a : arguments)
        line += L" " + quotedArgument(widen(a));
    return line;
}

HWND makeWindow(const std::string& title) {
    return makeTestWindow(widen(title), 60, 60, 400, 300);
}

// A scratch folder with a program folder in it: the real launcher beside copies of this program
// standing in for the windowed program and the practice test.
class LauncherFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string id = std::to_string(GetCurrentProcessId());
        root = fs::temp_directory_path() / ("halcyra-launcher-" + id);
        fs::remove_all(root);
        programs = root / "program";
        fs::create_directories(programs);
        fs::create_directories(root / "simulators");
        launcher = programs / "halcyra-viewer.exe";
        fs::copy_file(ownPath().parent_path() / "halcyra-viewer.exe", launcher);
        fs::copy_file(ownPath(), programs / "halcyra-viewer-gui.exe");
        fs::copy_file(ownPath(), programs / "ch01test.exe");
        record = root / "started.txt";
        scope = "wbridge" + id;
        SetEnvironmentVariableW(L"HALCYRA_SESSION", widen(scope).c_str());
        SetEnvironmentVariableW(L"HALCYRA_DATA", L"data"); // relative: the same text on Linux
        SetEnvironmentVariableW(L"HALCYRA_PROGRAMS", (root / "simulators").wstring().c_str());
        SetEnvironmentVariableW(L"HALCYRA_STANDIN_RECORD", record.wstring().c_str());
    }
    void TearDown() override {
        for (const wchar_t* v :
             {L"HALCYRA_SESSION", L"HALCYRA_DATA", L"HALCYRA_PROGRAMS", L"HALCYRA_STANDIN_RECORD"})
            SetEnvironmentVariableW(v, nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The stand-ins started so far, a line each: name, window state asked for, command line after
    // the program's name.
    std::string started() const { return readFile(record); }

    fs::path root, programs, launcher, record;
    std::string scope;
};

} // namespace

// A first copy hands over to the windowed program beside it with its command line unchanged and
// ends with that program's exit code.
TEST_F(LauncherFolder, AFirstCopyHandsOverWithTheCommandLineUnchanged) {
    const std::wstring tails[] = {
        L"",
        L" lab1.ckt",
        L"  \"C:\\My Courses\\lab 1.ckt\"  /W=3",
        L" /POPJPG=zr030004 /W=320 /H=200",
        L" r\u00e9sum\u00e9.cir \"say \\\"hi\\\"\"",
    };
    for (const std::wstring& tail : tails) {
        DeleteFileW(record.wstring().c_str());
        EXPECT_EQ(runWaiting(quotedArgument(launcher.wstring()) + tail, root),
                  kWindowedStandInExitCode);
        EXPECT_EQ(started(), "halcyra-viewer-gui.exe|" + narrow(tail) + "\n") << narrow(tail);
    }
}

// Without the windowed program beside it, the launcher says so in a box and ends with a failure.
TEST_F(LauncherFolder, AMissingWindowedProgramIsToldAndFails) {
    fs::remove(programs / "halcyra-viewer-gui.exe");
    std::wstring told;
    HANDLE answerer = CreateThread(
        nullptr, 0,
        [](void* into) -> DWORD {
            for (int i = 0; i < 1000; ++i) {
                Sleep(20);
                HWND box = FindWindowW(L"#32770", L"halcyra-viewer");
                if (!box || !IsWindowVisible(box))
                    continue;
                wchar_t text[1024] = {};
                GetDlgItemTextW(box, 0xFFFF, text, 1024); // the box's message
                *static_cast<std::wstring*>(into) = text;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return 0;
            }
            return 1;
        },
        &told, 0, nullptr);
    EXPECT_EQ(runWaiting(quotedArgument(launcher.wstring()) + L" lab1.ckt", root), 1);
    WaitForSingleObject(answerer, 30000);
    CloseHandle(answerer);
    EXPECT_NE(told.find(L"Cannot start"), std::wstring::npos) << narrow(told);
    EXPECT_NE(told.find(L"halcyra-viewer-gui.exe"), std::wstring::npos) << narrow(told);
}

// Second copies beside a running course (the instance mutex held here, with a window titled as the
// course) and the three simulators (windows titled as each): the bytes each leaves in the channels
// are written to bridge-windows.txt for comparison with the Linux launcher's; each activates the
// window it should and starts the practice test with the shell's normal window state.
TEST_F(LauncherFolder, SecondCopiesWriteTheChannelsActivateAndStart) {
    auto lock = makeSystemInstanceLock({}, scope);
    ASSERT_FALSE(lock->anotherCopyRunning()); // this process is the first copy now
    HWND course = makeWindow("Halcyra");
    HWND ampliscope = makeWindow(simulatorInfo(Simulator::Ampliscope, "").title);
    HWND voxhall = makeWindow(simulatorInfo(Simulator::Voxhall, "").title);
    HWND ladderon = makeWindow(simulatorInfo(Simulator::Ladderon, "").title);
    HWND other = makeWindow("Another program");
    pumpFor(300);

    auto expectedWindow = [&](const std::string& name) {
        if (name.find("3-D") != std::string::npos)
            return voxhall;
        if (name.find("exercise") != std::string::npos)
            return ampliscope;
        if (name == "PLC request")
            return ladderon;
        if (name == "empty line")
            return course;
        return other; // the practice test leaves the windows here alone
    };
    std::string report;
    for (const test::BridgeCase& c : test::bridgeCases()) {
        DeleteFileW(record.wstring().c_str());
        SetForegroundWindow(other);
        pumpFor(200);
        auto memory = makeSystemSharedMemory(scope);
        Channels channels(*memory, nullptr);
        channels.open(); // fresh: nobody else holds them
        EXPECT_EQ(runWaiting(launcherLine(launcher, c.arguments), root), 0) << c.name;
        pumpFor(200);
        report += test::bridgeCaseReport(c, *memory);
        channels.close();
        if (c.arguments == std::vector<std::string>{"/PRAC=01"}) {
            for (int i = 0; i < 100 && started().empty(); ++i)
                pumpFor(50);
            EXPECT_EQ(started(), "ch01test.exe|1|\n"); // normal, with the focus
        } else {
            EXPECT_EQ(started(), "") << c.name; // nothing handed over, nothing started
        }
        EXPECT_EQ(GetForegroundWindow(), expectedWindow(c.name)) << c.name;
    }
    std::ofstream(ownPath().parent_path() / "bridge-windows.txt", std::ios::binary) << report;
    for (HWND w : {course, ampliscope, voxhall, ladderon, other})
        DestroyWindow(w);
}

namespace {

// The course server program started on a scratch course folder; its address read from its output.
class CourseServerProgram : public ::testing::Test {
protected:
    // The course folder's name.
    virtual std::wstring courseName() const { return L"course"; }

    void SetUp() override {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        base =
            fs::temp_directory_path() / ("halcyra-server-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(base);
        course = base / courseName();
        fs::create_directories(course / "zr_cbt/zr/c01");
        std::ofstream(course / "zr_cbt/zr/zra.zr") << "<html>contents</html>";
        std::ofstream(course / "zr_cbt/zr/100%.zr") << "<p>percent</p>";
        std::ofstream(course / "zr_cbt/zr/c01/v01intro.wav", std::ios::binary) << "0123456789";
        std::ofstream(base / "secret.txt") << "secret";

        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        ASSERT_TRUE(CreatePipe(&output, &write, &inherit, 0));
        SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write;
        startup.hStdError = write;
        std::wstring line =
            quotedArgument((ownPath().parent_path() / "halcyra-course-server.exe").wstring()) +
            L" " + quotedArgument(course.wstring());
        PROCESS_INFORMATION started{};
        const bool ok = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                       nullptr, &startup, &started);
        CloseHandle(write);
        ASSERT_TRUE(ok);
        CloseHandle(started.hThread);
        process = started.hProcess;
        std::string first;
        char c;
        DWORD got = 0;
        while (first.find('\n') == std::string::npos && ReadFile(output, &c, 1, &got, nullptr) &&
               got)
            first += c;
        const std::string prefix = "http://127.0.0.1:";
        ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
        port = std::stoi(first.substr(prefix.size()));
        EXPECT_NE(first.find("/zr_cbt/zr/"), std::string::npos) << first;
    }
    void TearDown() override {
        if (process) {
            TerminateProcess(process, 0); // this test started it
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
        if (output)
            CloseHandle(output);
        WSACleanup();
        std::error_code ec;
        fs::remove_all(base, ec);
    }

    SOCKET connected() const {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<u_short>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            closesocket(s);
            return INVALID_SOCKET;
        }
        return s;
    }

    // One raw request, so that no client library tidies the path first.
    std::string exchange(const std::string& method, const std::string& path,
                         const std::string& host = "", const std::string& extra = "") const {
        const std::string request = method + " " + path + " HTTP/1.1\r\nHost: " +
                                    (host.empty() ? "127.0.0.1:" + std::to_string(port) : host) +
                                    "\r\n" + extra + "Connection: close\r\n\r\n";
        SOCKET s = connected();
        std::string reply;
        if (s != INVALID_SOCKET) {
            send(s, request.data(), static_cast<int>(request.size()), 0);
            char buffer[4096];
            for (int n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;)
                reply.append(buffer, static_cast<std::size_t>(n));
        }
        closesocket(s);
        return reply;
    }

    fs::path base, course;
    HANDLE process = nullptr, output = nullptr;
    int port = 0;
};

} // namespace

TEST_F(CourseServerProgram, ServesTheFolderOnTheLoopbackAndRefusesWhatItMust) {
    const std::string own = "127.0.0.1:" + std::to_string(port);
    struct Case {
        const char* what;
        std::string method, path, host, extra;
        const char* status;      // in the status line
        const char* body;        // in the reply, or null
        const char* neverInside; // never in the reply, or null
    };
    const Case cases[] = {
        {"a page", "GET", "/zr_cbt/zr/zra.zr", "", "", " 200 ", "<html>contents</html>", nullptr},
        {"a page as html, no character set forced", "GET", "/zr_cbt/zr/zra.zr", "", "", " 200 ",
         "Content-Type: text/html\r\n", nullptr},
        {"a name decoded once", "GET", "/zr_cbt/zr/100%25.zr", "", "", " 200 ", "percent", nullptr},
        {"localhost by name", "GET", "/zr_cbt/zr/zra.zr", "localhost:" + std::to_string(port), "",
         " 200 ", "contents", nullptr},
        {"a byte range", "GET", "/zr_cbt/zr/c01/v01intro.wav", "", "Range: bytes=2-5\r\n", " 206 ",
         "Content-Range: bytes 2-5/10", nullptr},
        {"the range's bytes alone", "GET", "/zr_cbt/zr/c01/v01intro.wav", "",
         "Range: bytes=2-5\r\n", " 206 ", "\r\n\r\n2345", "0123"},
        {"HEAD without the body", "HEAD", "/zr_cbt/zr/zra.zr", "", "", " 200 ", nullptr,
         "contents"},
        {"POST refused", "POST", "/zr_cbt/zr/zra.zr", "", "Content-Length: 0\r\n", " 405 ", nullptr,
         "contents"},
        {"another host", "GET", "/zr_cbt/zr/zra.zr", "attacker.example:" + std::to_string(port), "",
         " 403 ", nullptr, "contents"},
        {"another port", "GET", "/zr_cbt/zr/zra.zr", "127.0.0.1:1", "", " 403 ", nullptr,
         "contents"},
        {"out of the folder", "GET", "/../secret.txt", "", "", " 404 ", nullptr, "secret"},
        {"out of the folder, encoded", "GET", "/zr_cbt/zr/%2e%2e%2f%2e%2e%2f%2e%2e%2fsecret.txt",
         "", "", " 40", nullptr, "secret"},
        {"out by a backslash", "GET", "/zr_cbt/zr/..%5c..%5c..%5csecret.txt", "", "", " 40",
         nullptr, "secret"},
        {"out by a drive", "GET", "/" + base.root_name().string() + "/secret.txt", "", "", " 40",
         nullptr, "secret"},
    };
    for (const Case& c : cases) {
        const std::string reply = exchange(c.method, c.path, c.host, c.extra);
        const std::string statusLine = reply.substr(0, reply.find("\r\n"));
        EXPECT_NE(statusLine.find(c.status), std::string::npos) << c.what << "\n" << reply;
        if (c.body) {
            EXPECT_NE(reply.find(c.body), std::string::npos) << c.what << "\n" << reply;
        }
        if (c.neverInside) {
            EXPECT_EQ(reply.find(c.neverInside), std::string::npos) << c.what << "\n" << reply;
        }
    }
}

// Browsers and players keep connections open: every answer on a kept connection comes whole, one
// after the other. That they leave at once is checked against the server's socket on Linux
// (the same server) and measured in bench/serving.py.
TEST_F(CourseServerProgram, AnswersOnAKeptConnectionComeWhole) {
    std::ofstream(course / "zr_cbt/zr/small.zr") << std::string(2100, 'p');
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    const std::pair<std::string, const char*> asked[] = {{"/zr_cbt/zr/small.zr", " 200 "},
                                                         {"/zr_cbt/zr/small.zr", " 200 "},
                                                         {"/zr_cbt/zr/zra.zr", " 200 "},
                                                         {"/zr_cbt/zr/none.zr", " 404 "}};
    SOCKET s = connected();
    ASSERT_NE(s, INVALID_SOCKET);
    for (const auto& [path, status] : asked) {
        const std::string request = "GET " + path + " HTTP/1.1\r\n" + host + "\r\n";
        send(s, request.data(), static_cast<int>(request.size()), 0);
        // The whole answer: its head, and as many bytes as its Content-Length names.
        std::string reply;
        char buffer[4096];
        for (;;) {
            const auto headEnd = reply.find("\r\n\r\n");
            const auto length = reply.find("Content-Length: ");
            if (headEnd != std::string::npos && length != std::string::npos &&
                reply.size() - headEnd - 4 >=
                    std::stoul(reply.substr(length + 16, reply.find("\r\n", length))))
                break;
            const int n = recv(s, buffer, sizeof buffer, 0);
            ASSERT_GT(n, 0) << path << "\n" << reply;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        EXPECT_NE(reply.substr(0, reply.find("\r\n")).find(status), std::string::npos) << reply;
    }
    closesocket(s);
}

namespace {

// The server started on a course folder named in letters no ANSI code page holds all of.
class CourseServerProgramInAnyLanguage : public CourseServerProgram {
protected:
    std::wstring courseName() const override {
        return L"\u041a\u0443\u0440\u0441 \u8ab2\u7a0b \u00dcbung"; // "Курс 課程 Übung"
    }
};

} // namespace

// Names as browsers ask for them: percent-encoded UTF-8, served from the files named so.
TEST_F(CourseServerProgramInAnyLanguage, ServesNamesInAnyLanguage) {
    fs::create_directories(course / "zr_cbt/zr/media");
    std::ofstream(course / L"zr_cbt/zr/\u00dcbung 1.zr") << "<p>exercise one</p>";
    std::ofstream(course / L"zr_cbt/zr/caf\u00e9.zr") << "<p>cafe</p>";
    std::ofstream(course / L"zr_cbt/zr/media/\u00dcbersicht Ton.mp3", std::ios::binary)
        << "ID3 sound";
    std::ofstream(course / L"zr_cbt/zr/\u8ab2.zr") << "<p>lesson</p>";
    struct Case {
        const char* path;
        const char* body;
        const char* type;
    };
    const Case cases[] = {
        {"/zr_cbt/zr/%C3%9Cbung%201.zr", "exercise one", "text/html"},
        {"/zr_cbt/zr/caf%C3%A9.zr", "cafe", "text/html"},
        {"/zr_cbt/zr/media/%C3%9Cbersicht%20Ton.mp3", "ID3 sound", "audio/mpeg"},
        {"/zr_cbt/zr/%E8%AA%B2.zr", "lesson", "text/html"},
        {"/zr_cbt/zr/zra.zr", "contents", "text/html"},
    };
    for (const Case& c : cases) {
        const std::string reply = exchange("GET", c.path);
        EXPECT_EQ(reply.rfind("HTTP/1.1 200 ", 0), 0u) << c.path << "\n" << reply;
        EXPECT_NE(reply.find(c.body), std::string::npos) << c.path;
        EXPECT_NE(reply.find(std::string("Content-Type: ") + c.type + "\r\n"), std::string::npos)
            << c.path;
    }
    // Not UTF-8: no file is named so.
    EXPECT_EQ(exchange("GET", "/zr_cbt/zr/caf%E9.zr").rfind("HTTP/1.1 404 ", 0), 0u);
}

namespace {

// Run as a stand-in (this program copied under another name): note how it was started and end.
int standIn(const std::wstring& name) {
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    const std::string show =
        name == L"halcyra-viewer-gui.exe"
            ? ""
            : std::to_string(startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : -1) +
                  "|";
    wchar_t record[MAX_PATH] = {};
    GetEnvironmentVariableW(L"HALCYRA_STANDIN_RECORD", record, MAX_PATH);
    std::ofstream(fs::path(record), std::ios::binary | std::ios::app)
        << narrow(name) << "|" << show << narrow(commandLineAfterProgram(GetCommandLineW()))
        << "\n";
    return name == L"halcyra-viewer-gui.exe" ? kWindowedStandInExitCode : 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::wstring name = ownPath().filename().wstring();
    if (name == L"halcyra-viewer-gui.exe" || name == L"ch01test.exe")
        return standIn(name);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
