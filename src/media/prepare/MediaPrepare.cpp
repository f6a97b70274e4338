// Makes (or confirms) the media framework's registry of plugins for the user who runs it, then
// ends. Started by the course at its start, so that a new login's first video does not wait for
// it (see prepareMediaFramework in the launcher).
#include <gst/gst.h>
#include <sys/resource.h>

int main() {
    // The course's start and its pages come first; the plugin scanners it starts inherit this.
    ::setpriority(PRIO_PROCESS, 0, 19);
    gst_init(nullptr, nullptr);
    gst_deinit();
    return 0;
}
