#include "FrameServices.h"

#include "StartStyleWatch.h"

namespace halcyra {

void startCalculator(FrameServices& services, QObject* owner) {
    if (auto process =
            services.starter.start(services.calculator, {}, WindowStyle::MaximizedWithFocus))
        styleWhenShown(services.activator, *process, WindowStyle::MaximizedWithFocus, owner);
}

} // namespace halcyra
