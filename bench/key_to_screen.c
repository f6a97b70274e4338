/* Times what a key press does on the screen, from the press itself (XTest, a real X event) to:
 *   paint X Y W H    the first change of the screen's pixels in that rectangle;
 *   active NAME      the window manager's active window being one whose name holds NAME.
 * Prints the milliseconds, or "timeout" and exits 1.
 *
 * usage: bench-key-to-screen KEYSYMS TIMEOUT_MS paint X Y W H
 *        bench-key-to-screen KEYSYMS TIMEOUT_MS active NAME
 * KEYSYMS: hexadecimal keysyms joined by '+', pressed in order and released in reverse
 * (ffe9+73 is Alt+S, ff56 is Page Down). */

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

/* The monotonic clock does not jump when the system's time is set, so differences between two
   calls hold. */
static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* Searches the server's keyboard table, which holds keysyms_per_keycode entries for each key in
   turn. With 7 entries a key and a lowest keycode of 8, entry 211 is 30 * 7 + 1, so the key is 38.
   A match in a shifted column gives the key alone; the caller must name Shift as well. Zero means
   no key has the keysym, as X keycodes start at 8. */
static xcb_keycode_t keycode_of(xcb_connection_t* c, uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, (uint8_t)count), NULL);
    xcb_keycode_t found = 0;
    if (map) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        for (int i = 0; i < count && !found; ++i)
            for (int j = 0; j < map->keysyms_per_keycode && !found; ++j)
                if (syms[i * map->keysyms_per_keycode + j] == keysym)
                    found = (xcb_keycode_t)(setup->min_keycode + i);
        free(map);
    }
    return found;
}

/* Waits for the server's reply, so the pixels are those at the time of the request. The result is
   NULL when the request fails, for instance for a rectangle reaching outside the screen; otherwise
   the caller frees it. */
static xcb_get_image_reply_t* grab(xcb_connection_t* c, xcb_window_t root, int x, int y, int w,
                                   int h) {
    return xcb_get_image_reply(c,
                               xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, (int16_t)x,
                                             (int16_t)y, (uint16_t)w, (uint16_t)h, ~0u),
                               NULL);
}

/* The zero asks the server to create the atom if no program has yet, so only a failed request
   gives XCB_NONE. */
static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_NONE;
    free(r);
    return a;
}

/* Whether the active window's name (_NET_WM_NAME, else WM_NAME) holds `name`. */
static int active_is(xcb_connection_t* c, xcb_window_t root, xcb_atom_t active, xcb_atom_t net_name,
                     const char* name) {
    xcb_get_property_reply_t* a = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1), NULL);
    int yes = 0;
    /* One window id is 4 bytes; any other length means that the property is absent or of another
       form, and no window counts as active. */
    if (a && xcb_get_property_value_length(a) == 4) {
        const xcb_window_t w = *(xcb_window_t*)xcb_get_property_value(a);
        const xcb_atom_t names[2] = {net_name, XCB_ATOM_WM_NAME};
        /* The second name is tried whenever the first does not match, not only when it is missing. */
        for (int i = 0; i < 2 && !yes; ++i) {
            xcb_get_property_reply_t* n = xcb_get_property_reply(
                c, xcb_get_property(c, 0, w, names[i], XCB_GET_PROPERTY_TYPE_ANY, 0, 256), NULL);
            if (n) {
                const int len = xcb_get_property_value_length(n);
                /* The property request is limited to 256 units of 4 bytes, so 1,024 bytes fit; the
                   extra byte stays zero and ends the string for strstr. */
                char text[1025] = {0};
                memcpy(text, xcb_get_property_value(n), len < 1024 ? (size_t)len : 1024);
                yes = strstr(text, name) != NULL;
                free(n);
            }
        }
    }
    free(a);
    return yes;
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s KEYSYMS TIMEOUT_MS paint X Y W H | active NAME\n", argv[0]);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "no display\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const double timeout = atof(argv[2]);
    /* Any word other than "paint" is taken as "active". */
    const int paint = strcmp(argv[3], "paint") == 0;
    if (paint && argc < 8)
        return 2;

    xcb_keycode_t keys[8];
    int nkeys = 0;
    /* strtok writes into the string it splits, so it works on a copy and the argument stays whole. */
    char* keysyms = strdup(argv[1]);
    for (char* part = strtok(keysyms, "+"); part && nkeys < 8; part = strtok(NULL, "+")) {
        keys[nkeys] = keycode_of(c, (uint32_t)strtoul(part, NULL, 16));
        /* All keys are looked up before any is pressed, so an unknown keysym ends the program with
           no key left held down. */
        if (!keys[nkeys]) {
            fprintf(stderr, "no key for keysym %s\n", part);
            return 2;
        }
        ++nkeys;
    }
    free(keysyms);

    int x = 0, y = 0, w = 0, h = 0;
    xcb_get_image_reply_t* before = NULL;
    xcb_atom_t active = XCB_NONE, net_name = XCB_NONE;
    if (paint) {
        x = atoi(argv[4]), y = atoi(argv[5]), w = atoi(argv[6]), h = atoi(argv[7]);
        /* The picture to compare with must be taken before the press, or a quick change would
           already be in it and never be seen. */
        before = grab(c, root, x, y, w, h);
        if (!before)
            return 2;
    } else {
        active = atom(c, "_NET_ACTIVE_WINDOW");
        net_name = atom(c, "_NET_WM_NAME");
    }

    const double start = now_ms();
    for (int i = 0; i < nkeys; ++i)
        xcb_test_fake_input(c, XCB_KEY_PRESS, keys[i], XCB_CURRENT_TIME, root, 0, 0, 0);
    /* Released last to first, so a modifier is held until the key it modifies is up: Alt down, S
       down, S up, Alt up. */
    for (int i = nkeys - 1; i >= 0; --i)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, keys[i], XCB_CURRENT_TIME, root, 0, 0, 0);
    /* XCB gathers requests in a buffer; this sends the key events off at once. */
    xcb_flush(c);

    /* Asks again without a pause. Each look is at least one round trip to the server, so that is
       how finely the time is resolved, and larger rectangles make it coarser. */
    while (now_ms() - start < timeout) {
        int done;
        if (paint) {
            xcb_get_image_reply_t* after = grab(c, root, x, y, w, h);
            /* A failed grab counts as no change and the loop tries again; a different data length
               counts as a change, which also keeps memcmp within both pictures. */
            done =
                after && (xcb_get_image_data_length(after) != xcb_get_image_data_length(before) ||
                          memcmp(xcb_get_image_data(after), xcb_get_image_data(before),
                                 (size_t)xcb_get_image_data_length(before)) != 0);
            free(after);
        } else {
            done = active_is(c, root, active, net_name, argv[4]);
        }
        if (done) {
            printf("%.1f\n", now_ms() - start);
            return 0;
        }
    }
    printf("timeout\n");
    return 1;
}
