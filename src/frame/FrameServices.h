#pragma once

#include "MessageBoxes.h"
#include "ProgramStarter.h"
#include "WindowActivation.h"

#include <functional>
#include <string>

class QObject;

namespace halcyra {

// What every window with the toolbar uses of the system around it.
struct FrameServices {
    MessageBoxes& boxes;
    ProgramStarter& starter;
    WindowActivator& activator;
    std::string calculator; // the program the Calc button starts
    // Ends the program at once (Cancel at the prompt of a failed file test).
    std::function<void()> endProgram;
};

// Calc: the calculator, maximised with the focus once its window shows.
void startCalculator(FrameServices& services, QObject* owner);

} // namespace halcyra
