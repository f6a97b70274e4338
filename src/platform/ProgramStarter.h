#pragma once

#include "Environment.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace halcyra {

// The window style a started program is asked for (the Windows shell's numbers).
enum class WindowStyle { NormalWithFocus = 1, MaximizedWithFocus = 3 };

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the program detached, with the arguments as given (never through a shell); false
    // when it could not be started (a missing or unrunnable file).
    virtual bool start(const std::string& program, const std::vector<std::string>& arguments,
                       WindowStyle style) = 0;
};

std::unique_ptr<ProgramStarter> makeSystemProgramStarter();

// The calculator: $HALCYRA_CALCULATOR, else the first of the desktop calculators that exists.
std::string findCalculator(const Environment& env,
                           const std::function<bool(const std::string&)>& onPath);
// Whether a program of that name can be found on $PATH.
bool programOnPath(const std::string& name);

} // namespace halcyra
