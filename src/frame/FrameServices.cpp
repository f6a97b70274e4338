#include "FrameServices.h"

#include "StartStyleWatch.h"

#include <QLoggingCategory>
#include <QObject>

Q_LOGGING_CATEGORY(lcCalc, "halcyra.frame.calculator")

namespace halcyra {
namespace {

// Gives the started calculator's window its style once it shows (styleWhenShown). A start that
// ends without a window has handed over to the calculator already running, which is brought
// forward instead.
void styleCalculatorWhenShown(FrameServices& services, ProcessId process,
                              std::optional<ProcessId> earlier, QObject* owner) {
    styleWhenShown(
        services.activator, process, WindowStyle::MaximizedWithFocus, owner,
        [&services, process, earlier](StartStyleOutcome outcome) {
            if (outcome != StartStyleOutcome::Pending) {
                qCInfo(lcCalc) << "the calculator's window:" << describe(outcome);
            } else if (!processRunning(process) && earlier &&
                       services.activator.styleWindowOf(*earlier,
                                                        WindowStyle::MaximizedWithFocus)) {
                qCInfo(lcCalc) << "the calculator handed over to process" << *earlier;
                services.calculatorProcess = earlier;
            }
        },
        [process] { return processRunning(process); });
}

} // namespace

void startCalculator(FrameServices& services, QObject* owner) {
    const std::string program = services.calculator ? services.calculator() : std::string();
    if (!program.empty()) {
        if (auto process = services.starter.start(program, {}, WindowStyle::MaximizedWithFocus)) {
            qCInfo(lcCalc) << "calculator started:" << program.c_str() << "process" << *process;
            const std::optional<ProcessId> earlier = services.calculatorProcess;
            services.calculatorProcess = *process;
            styleCalculatorWhenShown(services, *process, earlier, owner);
            return;
        }
    }
    const std::string message =
        program.empty()
            ? std::string("No calculator was found. Install one, or name it in the setting "
                          "Calculator or the environment variable HALCYRA_CALCULATOR.")
            : "The calculator \"" + program + "\" could not be started.";
    qCWarning(lcCalc) << message.c_str();
    services.boxes.show(message, mb::OkOnly | mb::Exclamation, kAppTitle);
}

} // namespace halcyra
