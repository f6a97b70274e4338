/* The second-copy baseline: the least a program must do to hand a circuit exercise to a running
 * simulator: open the seven channels, write the file name and the code, find the simulator's
 * window by title and activate it. usage: bench-minimal-copy SCOPE PATH */

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

/* Opens the shared memory object, creating it if need be, sets its size and maps it. NULL stands
   for any failure. The mapping outlives the descriptor, which can therefore be closed at once. */
static unsigned char* channel(const char* scope, const char* name, size_t size) {
    char path[256];
    /* User 1000 with scope "demo" gets "/halcyra-1000-demo-AmplisName", so users and scopes do not
       share channels. */
    snprintf(path, sizeof path, "/halcyra-%u-%s-%s", (unsigned)getuid(), scope, name);
    int fd = shm_open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0 || ftruncate(fd, (off_t)size) != 0)
        return NULL;
    void* view = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return view == MAP_FAILED ? NULL : view;
}

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    static const char* names[] = {"QNwav",        "AmplisPrev",  "AmplisEnd",   "AmplisName",
                                  "LadderonPrev", "LadderonEnd", "LadderonName"};
    /* Matched to the names by position: the size at index 3 belongs to "AmplisName". The indexes
       used below rest on this order. */
    static const size_t sizes[] = {255, 1, 1, 255, 1, 1, 255};
    unsigned char* views[7];
    for (int i = 0; i < 7; ++i)
        views[i] = channel(argv[1], names[i], sizes[i]);
    /* Only the two channels written below have to be there. */
    if (!views[3] || !views[1])
        return 1;
    /* Clears what a longer earlier name may have left behind. */
    memset(views[3], 0, 255);
    strncpy((char*)views[3], argv[2], 255);
    msync(views[3], 255, MS_SYNC);
    /* Written after the name, so a reader that sees the 3 finds the new name in place. */
    views[1][0] = 3;
    msync(views[1], 1, MS_SYNC);

    int screen = 0;
    xcb_connection_t* c = xcb_connect(NULL, &screen);
    xcb_ewmh_connection_t ewmh;
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), NULL))
        return 1;
    xcb_ewmh_get_windows_reply_t list;
    int found = 0;
    if (xcb_ewmh_get_client_list_reply(&ewmh, xcb_ewmh_get_client_list(&ewmh, screen), &list,
                                       NULL)) {
        for (uint32_t i = 0; i < list.windows_len && !found; ++i) {
            xcb_ewmh_get_utf8_strings_reply_t name;
            if (xcb_ewmh_get_wm_name_reply(&ewmh, xcb_ewmh_get_wm_name(&ewmh, list.windows[i]),
                                           &name, NULL)) {
                /* The name comes with a length and no ending zero, so both are compared; a longer
                   title that merely starts this way does not match. */
                if (name.strings_len == 10 && memcmp(name.strings, "Ampliscope", 10) == 0) {
                    xcb_ewmh_request_change_active_window(&ewmh, screen, list.windows[i],
                                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                                          XCB_CURRENT_TIME, XCB_NONE);
                    found = 1;
                }
                xcb_ewmh_get_utf8_strings_reply_wipe(&name);
            }
        }
        xcb_ewmh_get_windows_reply_wipe(&list);
    }
    /* The activation request may still be in XCB's buffer and would be lost on disconnecting. */
    xcb_flush(c);
    xcb_ewmh_connection_wipe(&ewmh);
    xcb_disconnect(c);
    return found ? 0 : 1;
}
