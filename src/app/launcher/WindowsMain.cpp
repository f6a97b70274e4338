// The launcher on Windows. A copy that ends at once never loads the windowed program; a copy that
// needs windows starts the windowed program beside it with the same command line, waits for it
// and ends with its exit code.

#include "CommandLine.h"
#include "Launcher.h"
#include "PlatformNames.h"
#include "ProcessPaths.h"
#include "SystemMessage.h"
#include "Wide.h"
#include "WindowsCommandLine.h"

#include <windows.h>

namespace {

// The windowed program takes over with the window state this copy was started with.
int handOver(const std::wstring& windowed, const std::wstring& ownCommandLine) {
    std::wstring commandLine = halcyra::windowedCommandLine(windowed, ownCommandLine);
    STARTUPINFOW given{};
    GetStartupInfoW(&given);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = given.dwFlags & STARTF_USESHOWWINDOW;
    startup.wShowWindow = given.wShowWindow;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(windowed.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        const std::wstring message =
            L"Cannot start " + windowed + L":\n" + halcyra::systemMessage(GetLastError());
        MessageBoxW(nullptr, message.c_str(), halcyra::widen(halcyra::kLauncherName).c_str(),
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

} // namespace

int main() {
    const std::wstring ownCommandLine = GetCommandLineW();
    const std::vector<std::string> arguments = halcyra::programArguments(ownCommandLine);
    std::vector<const char*> argv{halcyra::kLauncherName};
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    if (halcyra::startWithoutWindows(halcyra::joinCommandLine(
            static_cast<int>(argv.size()), argv.data())) == halcyra::LauncherOutcome::Finished)
        return 0;
    const std::string windowed = halcyra::pathIn(
        halcyra::currentProgramDir(), {halcyra::executableName(halcyra::kWindowedProgramName)});
    return handOver(halcyra::widen(windowed), ownCommandLine);
}
