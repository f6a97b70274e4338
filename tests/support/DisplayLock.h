#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QThread>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace halcyra::test {

// Window tests run side by side, each on a display of its own: this process takes the first of the
// session's displays (HALCYRA_DISPLAYS, else DISPLAY) that no other test holds, waiting while all
// are taken, and sets DISPLAY to it for itself and the programs it starts. The hold is a lock in
// HALCYRA_DISPLAY_LOCKS (else the temporary folder) that ends with the process.
inline void takeADisplay() {
    const QByteArray names = qEnvironmentVariableIsSet("HALCYRA_DISPLAYS")
                                 ? qgetenv("HALCYRA_DISPLAYS")
                                 : qgetenv("DISPLAY");
    const QList<QByteArray> displays = names.simplified().split(' ');
    if (names.simplified().isEmpty())
        return;
    const QByteArray folder = qEnvironmentVariableIsSet("HALCYRA_DISPLAY_LOCKS")
                                  ? qgetenv("HALCYRA_DISPLAY_LOCKS")
                                  : QByteArray("/tmp");
    QList<int> locks;
    for (const QByteArray& display : displays)
        locks.append(::open(folder + "/halcyra-display" + display + ".lock",
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    for (;;) {
        for (int i = 0; i < displays.size(); ++i)
            if (locks[i] >= 0 && ::flock(locks[i], LOCK_EX | LOCK_NB) == 0) {
                for (int j = 0; j < locks.size(); ++j)
                    if (j != i && locks[j] >= 0)
                        ::close(locks[j]);
                ::setenv("DISPLAY", displays[i].constData(), 1);
                return; // the lock stays open as long as the process runs
            }
        QThread::msleep(50);
    }
}

} // namespace halcyra::test
