/*
 * Starts programs through CreateProcessW and looks them up on the search path. A start builds one
 * quoted command line from the program and its arguments, puts the window style into the start-up
 * information and gives back the new process's id, or nothing when Windows refuses. It does not
 * wait for the program to end.
 */
#include "ProgramStarter.h"
#include "QuotedArgument.h"
#include "Wide.h"

#include <windows.h>

namespace halcyra {
namespace {

class Win32ProgramStarter final : public ProgramStarter {
public:
    std::optional<ProcessId> start(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   WindowStyle style) override {
        std::wstring commandLine = quotedArgument(widen(program));
        for (const std::string& a : arguments)
            commandLine += L" " + quotedArgument(widen(a));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // Without this flag Windows ignores wShowWindow.
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow =
            static_cast<WORD>(style); // the shell's numbers: 1 normal, 3 maximised
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into the command line, so it gets the string's own buffer and
        // not a constant.
        if (!CreateProcessW(widen(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &process))
            return std::nullopt;
        // Closing these handles does not end the program; left open, they would pile up with each
        // start.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return static_cast<ProcessId>(process.dwProcessId);
    }
};

} // namespace

std::unique_ptr<ProgramStarter> makeSystemProgramStarter() {
    return std::make_unique<Win32ProgramStarter>();
}

bool programOnPath(const std::string& name) {
    wchar_t found[MAX_PATH];
    // A path too long for the buffer also counts as found, since SearchPathW then returns the size
    // it needs.
    return SearchPathW(nullptr, widen(name).c_str(), L".exe", MAX_PATH, found, nullptr) > 0;
}

} // namespace halcyra
