/*
 * Calls malloc_trim two seconds after the last request, through one single-shot timer that all
 * calls share; built without glibc, the function does nothing.
 */
#include "FreedMemory.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace halcyra {

void returnFreedMemorySoon() {
#if defined(__GLIBC__)
    static QTimer* idle = [] {
        auto* timer = new QTimer; // lives as long as the program
        timer->setSingleShot(true);
        timer->setInterval(2000);
        QObject::connect(timer, &QTimer::timeout, [] { ::malloc_trim(0); });
        return timer;
    }();
    // Starting a timer that is already running begins its two seconds again.
    idle->start();
#endif
}

} // namespace halcyra
