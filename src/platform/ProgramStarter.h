#pragma once

#include "Environment.h"
#include "WindowStyle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halcyra {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the program detached, with the arguments as given (never through a shell): its
    // process, or nothing when it could not be started (a missing or unrunnable file). Where the
    // system cannot hand the window style to the program, the caller asks the window manager for
    // it once the program's window shows (WindowActivator::styleWindowOf).
    virtual std::optional<ProcessId> start(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           WindowStyle style) = 0;
};

std::unique_ptr<ProgramStarter> makeSystemProgramStarter();

// The calculator: the one set (the Calculator setting), else the first of the desktop calculators
// that exists.
std::string findCalculator(const std::string& chosen,
                           const std::function<bool(const std::string&)>& onPath);
// Whether a process runs (one that has ended and waits to be reaped does not).
bool processRunning(ProcessId process);
// Whether a program of that name can be found on $PATH.
bool programOnPath(const std::string& name);

} // namespace halcyra
