#pragma once

#include "MessageBoxes.h"
#include "ProgramStarter.h"
#include "WindowActivation.h"

#include <functional>
#include <optional>
#include <string>

class QObject;

namespace halcyra {

// What every window with the toolbar uses of the system around it.
struct FrameServices {
    MessageBoxes& boxes;
    ProgramStarter& starter;
    WindowActivator& activator;
    // The program the Calc button starts, looked up at each press (empty: none was found).
    std::function<std::string()> calculator;
    // The calculator started last, while it may still be around.
    std::optional<ProcessId> calculatorProcess;
    // Ends the program at once (Cancel at the prompt of a failed file test).
    std::function<void()> endProgram;
};

// Calc: the calculator, maximised with the focus once its window shows. One that cannot be started
// (none found, a file that is missing or cannot be run) is named in a message; the log says too
// how an administrator sets one. A
// calculator that keeps one process for all its windows hands a second start to the one running
// and ends without a window: the calculator started before then comes forward instead.
void startCalculator(FrameServices& services, QObject* owner);

} // namespace halcyra
