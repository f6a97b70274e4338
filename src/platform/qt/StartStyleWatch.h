#pragma once

#include "WindowActivation.h"

#include <functional>

class QObject;

namespace halcyra {

// Gives a program just started its window's style once the window shows (WindowActivator's
// watchStart), looking now and then for a while; `done` runs with the outcome once the watch is
// over (Pending: the window never showed in time, or the process ended first). `stillRunning`, when
// given, is asked at each look: false ends the watch at once. The watch goes with `owner`.
void styleWhenShown(WindowActivator& activator, ProcessId process, WindowStyle style,
                    QObject* owner, std::function<void(StartStyleOutcome)> done = {},
                    std::function<bool()> stillRunning = {});

} // namespace halcyra
