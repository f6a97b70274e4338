/* Times a video's start, to its first picture on the screen: the first moment at least a quarter
 * of the pixels of a rectangle show the video's own colour (within a tolerance), which neither a
 * page, a blank page nor a black backdrop has.
 *   click X Y      from a left click at X Y (XTest, a real X event);
 *   spawn -- CMD   from starting CMD (no shell), each "{window}" in it replaced by the id of a
 *                  black window made at the rectangle beforehand (the window a player is given).
 * Prints the milliseconds, or "timeout" and exits 1.
 *
 * usage: bench-video-start X Y W H RRGGBB TIMEOUT_MS click X Y
 *        bench-video-start X Y W H RRGGBB TIMEOUT_MS spawn -- PROGRAM ARG... */

#include <signal.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

extern char** environ;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* Whether a quarter of the rectangle's pixels (every fourth of every fourth row) are within
 * `tolerance` of the colour in each channel. */
static int shows_colour(xcb_connection_t* c, xcb_window_t root, const int r[4], uint32_t colour,
                        int tolerance) {
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, (int16_t)r[0],
                                          (int16_t)r[1], (uint16_t)r[2], (uint16_t)r[3], ~0u),
                            NULL);
    if (!image)
        return 0;
    const uint32_t* pixels = (const uint32_t*)xcb_get_image_data(image); /* 32 bits a pixel */
    long matching = 0, looked = 0;
    for (int y = 0; y < r[3]; y += 4)
        for (int x = 0; x < r[2]; x += 4) {
            const uint32_t p = pixels[(long)y * r[2] + x];
            int close = 1;
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = (int)((p >> shift) & 0xff) - (int)((colour >> shift) & 0xff);
                close = close && d <= tolerance && d >= -tolerance;
            }
            matching += close;
            ++looked;
        }
    free(image);
    return matching * 4 >= looked;
}

int main(int argc, char** argv) {
    if (argc < 9) {
        fprintf(stderr, "usage: %s X Y W H RRGGBB TIMEOUT_MS click X Y | spawn -- PROGRAM ARG...\n",
                argv[0]);
        return 2;
    }
    const int rect[4] = {atoi(argv[1]), atoi(argv[2]), atoi(argv[3]), atoi(argv[4])};
    const uint32_t colour = (uint32_t)strtoul(argv[5], NULL, 16);
    const double timeout = atof(argv[6]);
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t root = screen->root;

    pid_t child = 0;
    double start;
    if (strcmp(argv[7], "click") == 0) {
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, (int16_t)atoi(argv[8]),
                            (int16_t)atoi(argv[9]), 0);
        xcb_flush(c);
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
        start = now_ms();
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_flush(c);
    } else if (strcmp(argv[7], "spawn") == 0 && strcmp(argv[8], "--") == 0) {
        /* The player's window: black, where the viewer's picture would be, outside the window
         * manager's care. */
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t values[] = {screen->black_pixel, 1};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, (int16_t)rect[0], (int16_t)rect[1],
                          (uint16_t)rect[2], (uint16_t)rect[3], 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                          values);
        xcb_map_window(c, window);
        xcb_flush(c);
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
        char id[32];
        snprintf(id, sizeof id, "%u", window);
        char** args = argv + 9;
        for (char** a = args; *a; ++a)
            if (strcmp(*a, "{window}") == 0)
                *a = id;
        start = now_ms();
        if (posix_spawn(&child, args[0], NULL, NULL, args, environ) != 0)
            return 2;
    } else {
        return 2;
    }

    int shown = 0;
    while (!shown && now_ms() - start < timeout)
        shown = shows_colour(c, root, rect, colour, 24);
    const double took = now_ms() - start;
    if (child) {
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
    }
    if (!shown) {
        printf("timeout\n");
        return 1;
    }
    printf("%.1f\n", took);
    return 0;
}
