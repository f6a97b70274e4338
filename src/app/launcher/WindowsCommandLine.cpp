/*
 * Treats the launcher's raw command line in two ways: as text, where the program's name can be
 * replaced and the rest kept untouched, and as a list of separate UTF-8 arguments.
 */
#include "WindowsCommandLine.h"

#include "Wide.h"

#include <windows.h>

#include <shellapi.h>

namespace halcyra {

std::wstring commandLineAfterProgram(const std::wstring& commandLine) {
    std::size_t end = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        // For `"a b" c` the closing mark is at 4, so `end` becomes 5 and ` c` is left. A mark that
        // is never closed takes the whole line and leaves an empty string.
        end = commandLine.find(L'"', 1);
        end = end == std::wstring::npos ? commandLine.size() : end + 1;
    } else {
        end = commandLine.find_first_of(L" \t");
        if (end == std::wstring::npos)
            end = commandLine.size();
    }
    return commandLine.substr(end);
}

std::wstring windowedCommandLine(const std::wstring& windowedProgram,
                                 const std::wstring& launcherCommandLine) {
    return L"\"" + windowedProgram + L"\"" + commandLineAfterProgram(launcherCommandLine);
}

std::vector<std::string> programArguments(const std::wstring& commandLine) {
    std::vector<std::string> arguments;
    int count = 0;
    // An empty line would make the system split the running program's own line instead.
    LPWSTR* split = CommandLineToArgvW(commandLine.empty() ? L"x" : commandLine.c_str(), &count);
    if (!split)
        return arguments;
    // Entry 0 is the program's name, or the `x` put in for an empty line.
    for (int i = 1; i < count; ++i)
        arguments.push_back(narrow(split[i]));
    LocalFree(split);
    return arguments;
}

} // namespace halcyra
