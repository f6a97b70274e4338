#pragma once

#include <string>
#include <vector>

namespace halcyra {

// The part of a Windows command line after the program's own name, exactly as it was written
// (its leading spaces included): the name ends at its closing quotation mark when it begins with
// one, else at the first space or tab.
std::wstring commandLineAfterProgram(const std::wstring& commandLine);

// The command line of the windowed program: its path quoted, then the launcher's own line after
// the program's name, unchanged, so that it reads the same arguments.
std::wstring windowedCommandLine(const std::wstring& windowedProgram,
                                 const std::wstring& launcherCommandLine);

// The arguments after the program's name as the system splits them, in UTF-8.
std::vector<std::string> programArguments(const std::wstring& commandLine);

} // namespace halcyra
