#include "SecondCopy.h"

#include "LogicalPointer.h"
#include "PlacedBox.h"
#include "StartStyleWatch.h"

#include <QApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBridge, "halcyra.bridge")

namespace halcyra {
namespace {

const char* timerNameOf(Simulator s) {
    switch (s) {
    case Simulator::Voxhall:
        return "Timer3D";
    case Simulator::Ampliscope:
        return "TimerCL";
    case Simulator::Ladderon:
        break;
    }
    return "TimerPLC";
}

} // namespace

SecondCopy::SecondCopy(SecondCopyDeps deps) : deps_(std::move(deps)) {
    watchdog_.setInterval(deps_.watchdogIntervalMs);
    connect(&watchdog_, &QTimer::timeout, this, &SecondCopy::watchdogTick);
}

void SecondCopy::carryOut(const std::string& commandLine) {
    const Request request = requestOf(commandLine, deps_.locations);
    qCInfo(lcBridge) << "second copy request" << static_cast<int>(request.kind);
    if (request.kind == RequestKind::BringToFront)
        QApplication::setApplicationName("Ending"); // so that only the running course is found
    WindowlessDeps handOn{.channels = deps_.channels,
                          .activator = deps_.activator,
                          .starter = deps_.starter,
                          .programFilesDir = deps_.locations.programFilesDir,
                          .styleWhenShown = [this](ProcessId process, WindowStyle style) {
                              styleWanted_.emplace(process, style);
                          }};
    switch (carryOutWithoutWindow(request, handOn)) {
    case WindowlessOutcome::Done:
        // A started program's window gets its style before the copy ends.
        if (styleWanted_)
            styleWhenShown(deps_.activator, styleWanted_->first, styleWanted_->second, this,
                           [this](StartStyleOutcome) { deps_.endProgram(); });
        else
            deps_.endProgram();
        return;
    case WindowlessOutcome::NeedsPopup:
        pointer_ = makeLogicalPointer(makeSystemPointer());
        popup_ = std::make_unique<PopupWindow>(deps_.courseAddress(), *pointer_, deps_.endProgram);
        // A request without its size shows nothing: the copy does not stay unseen.
        if (!popup_->showRequest(commandLine))
            deps_.endProgram();
        return;
    case WindowlessOutcome::SimulatorNotRunning:
        startAndWatch(simulatorFor(request.kind));
        return;
    }
}

void SecondCopy::startAndWatch(Simulator simulator) {
    const SimulatorInfo info = simulatorInfo(simulator, deps_.locations.programFilesDir);
    simulatorProcess_ = deps_.starter.start(info.program, {}, WindowStyle::MaximizedWithFocus);
    // The trainee hears of it when the watchdog gives up; the administrator reads why here.
    if (!simulatorProcess_)
        qCWarning(lcBridge).noquote()
            << QString("the simulator %1 cannot be started: it is not there or cannot be run (the "
                       "simulators are looked for under %2, the setting Programs)")
                   .arg(QString::fromStdString(info.program),
                        QString::fromStdString(deps_.locations.programFilesDir));
    simulator_ = simulator;
    watchdog_.setObjectName(timerNameOf(simulator));
    watchdog_.start();
}

void SecondCopy::watchdogTick() {
    const SimulatorInfo info = simulatorInfo(simulator_, deps_.locations.programFilesDir);
    if (halcyra::watchdogTick(watchTicks_, info.tickLimit) == WatchdogStep::GiveUp) {
        giveUp(info);
        return;
    }
    if (deps_.activator.activateByTitle(info.title)) {
        if (simulatorProcess_)
            deps_.activator.styleWindowOf(*simulatorProcess_, WindowStyle::MaximizedWithFocus);
        watchdog_.stop();
        deps_.endProgram();
    }
}

void SecondCopy::giveUp(const SimulatorInfo& info) {
    watchdog_.stop(); // one message and one end: no tick falls due while the message stands
    if (info.positionedMessage)
        // Its owner would be this copy's viewer window, which is never shown: the box goes where
        // the desktop puts it.
        showPlacedBox(deps_.boxes, info.giveUpMessage, mb::OkOnly | mb::Stop | mb::SetForeground,
                      "Ladderon", {.x = BoxAxis::at(100), .y = BoxAxis::at(80)});
    else
        deps_.boxes.show(info.giveUpMessage, mb::OkOnly, kAppTitle);
    deps_.endProgram();
}

} // namespace halcyra
