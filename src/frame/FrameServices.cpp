#include "FrameServices.h"

#include "PlatformNames.h"
#include "StartStyleWatch.h"

#include <QLoggingCategory>
#include <QObject>

Q_LOGGING_CATEGORY(lcCalc, "halcyra.frame.calculator")

namespace halcyra {
namespace {

// Where an administrator names the calculator.
const char* const kCalculatorSetting =
    "the setting Calculator in the section [Viewer] of the settings file halcyra/viewer.conf (or "
    "the environment variable HALCYRA_CALCULATOR)";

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
    // The trainee is told what is wrong; how to set it right is the administrator's, in the log.
    std::string message, forAdministrator;
    if (program.empty()) {
        message = "No calculator is set up on this computer.";
        std::string looked;
        for (const std::string& c : desktopCalculators())
            looked += (looked.empty() ? "" : ", ") + c;
        forAdministrator = "No calculator was found: install one of " + looked +
                           ", or name one by " + kCalculatorSetting + ".";
    } else {
        message = "The calculator \"" + program + "\" could not be started.";
        forAdministrator = "The calculator \"" + program + "\" could not be started: check " +
                           kCalculatorSetting + ".";
    }
    qCWarning(lcCalc) << forAdministrator.c_str();
    services.boxes.show(message, mb::OkOnly | mb::Exclamation, kAppTitle);
}

} // namespace halcyra
