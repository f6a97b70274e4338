/* The baseline of the video start: the least a program must do to play a video into a window it
 * is given, scaled to the window's size with its proportions kept, with its sound: the media
 * framework's player element and the same drawing path as the viewer's player, nothing else.
 * Ends at the end of the video or on an error.
 *
 * usage: bench-minimal-player WINDOW WIDTH HEIGHT URI */

#include <gst/gst.h>
#include <gst/video/videooverlay.h>
#include <stdlib.h>

static gboolean on_message(GstBus* bus, GstMessage* message, gpointer loop) {
    (void)bus;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS ||
        GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        g_main_loop_quit(loop);
    return TRUE;
}

int main(int argc, char** argv) {
    gst_init(&argc, &argv);
    if (argc != 5)
        return 2;
    GstElement* playbin = gst_element_factory_make("playbin", NULL);
    GstElement* sink = gst_parse_bin_from_description(
        "videoscale ! capsfilter name=size ! videoconvert ! ximagesink name=out", TRUE, NULL);
    if (!playbin || !sink)
        return 1;
    GstElement* size = gst_bin_get_by_name(GST_BIN(sink), "size");
    GstCaps* caps =
        gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, atoi(argv[2]), "height", G_TYPE_INT,
                            atoi(argv[3]), "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, NULL);
    g_object_set(size, "caps", caps, NULL);
    GstElement* out = gst_bin_get_by_name(GST_BIN(sink), "out");
    gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(out), strtoull(argv[1], NULL, 0));
    g_object_set(playbin, "uri", argv[4], "video-sink", sink, NULL);
    GMainLoop* loop = g_main_loop_new(NULL, FALSE);
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_add_watch(bus, on_message, loop);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    g_main_loop_run(loop);
    gst_element_set_state(playbin, GST_STATE_NULL);
    return 0;
}
