#pragma once

#include "Channels.h"
#include "CommandLineRequest.h"
#include "Locations.h"
#include "MessageBoxes.h"
#include "Pointer.h"
#include "PopupWindow.h"
#include "ProgramStarter.h"
#include "Simulators.h"
#include "WindowActivation.h"
#include "WindowlessRequest.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace halcyra {

struct SecondCopyDeps {
    Locations locations;
    Channels& channels;
    WindowActivator& activator;
    ProgramStarter& starter;
    MessageBoxes& boxes;
    std::function<void()> endProgram;
    // The course's address, asked for only by a picture request.
    std::function<std::string()> courseAddress;
    // The watchdog's tick, a second; tests make it shorter.
    int watchdogIntervalMs = 1000;
};

// A copy started while the course runs: it hands its command line's request on and ends, or
// lives on only while it waits for a simulator's window.
class SecondCopy final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecondCopy)

public:
    explicit SecondCopy(SecondCopyDeps deps);

    // Carries out the request; returns only when the copy must keep running (a watchdog waits).
    void carryOut(const std::string& commandLine);

private:
    // The simulator did not take the request at once: start it and wait for its window.
    void startAndWatch(Simulator simulator);
    void watchdogTick();
    void giveUp(const SimulatorInfo& info);

    SecondCopyDeps deps_;
    std::unique_ptr<Pointer> pointer_;
    std::unique_ptr<PopupWindow> popup_;
    QTimer watchdog_; // "TimerCL", "Timer3D" or "TimerPLC": only one ever runs
    Simulator simulator_ = Simulator::Ampliscope;
    std::optional<ProcessId> simulatorProcess_;
    std::optional<std::pair<ProcessId, WindowStyle>> styleWanted_; // a started practice test's
    std::int16_t watchTicks_ = 0;
};

} // namespace halcyra
