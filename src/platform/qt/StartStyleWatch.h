#pragma once

#include "WindowActivation.h"

#include <functional>

class QObject;

namespace halcyra {

// Gives a started program's window its style once it shows, looking for it now and then for a
// while; `done` runs once it has been styled or the wait is over. The watch goes with `owner`.
void styleWhenShown(WindowActivator& activator, ProcessId process, WindowStyle style,
                    QObject* owner, std::function<void()> done = {});

} // namespace halcyra
