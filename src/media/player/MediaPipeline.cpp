#include "MediaPipeline.h"

#include <gst/gst.h>
#include <gst/video/videooverlay.h>
#include <utility>

namespace halcyra {
namespace {

// The player element's flags (its GstPlayFlags, which the framework's headers do not export).
constexpr unsigned kPlayVideo = 0x1, kPlayAudio = 0x2, kSoftVolume = 0x10, kNativeVideo = 0x40;

// The first picture reaching the window's sink: handled once, on the main loop's thread.
GstPadProbeReturn onFirstBuffer(GstPad*, GstPadProbeInfo*, gpointer pipeline) {
    g_main_context_invoke(
        nullptr,
        [](gpointer p) -> gboolean {
            static_cast<MediaPipeline*>(p)->pictureArrived();
            return G_SOURCE_REMOVE;
        },
        pipeline);
    return GST_PAD_PROBE_REMOVE;
}

} // namespace

// With the `tell` of main.cpp an error event ends the process inside this call; the returns after
// it matter for a `tell` that comes back.
void MediaPipeline::failed(const char* what) {
    tell_(PlayerEvent::failure(what));
}

// Scaled to the window's size in the framework's converters, black bars keeping the proportions,
// then drawn into the window by the plain X11 sink, which works on every X server and Xwayland.
// The sink leaves the window's input alone, so clicks on the picture reach the viewer.
GstElement* MediaPipeline::makePictureSink(const PlayerCommand& command) {
    GstElement* scale = gst_element_factory_make("videoscale", nullptr);
    GstElement* size = gst_element_factory_make("capsfilter", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* sink = gst_element_factory_make("ximagesink", nullptr);
    if (!scale || !size || !convert || !sink) {
        for (GstElement* e : {scale, size, convert, sink})
            if (e)
                gst_object_unref(e);
        return nullptr;
    }
    GstCaps* caps =
        gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, command.width, "height", G_TYPE_INT,
                            command.height, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    g_object_set(size, "caps", caps, nullptr);
    gst_caps_unref(caps);
    g_object_set(sink, "handle-events", FALSE, nullptr);
    gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(sink),
                                        static_cast<guintptr>(command.window));
    GstPad* drawn = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(drawn, GST_PAD_PROBE_TYPE_BUFFER, onFirstBuffer, this, nullptr);
    gst_object_unref(drawn);

    GstElement* bin = gst_bin_new("picture");
    gst_bin_add_many(GST_BIN(bin), scale, size, convert, sink, nullptr);
    gst_element_link_many(scale, size, convert, sink, nullptr);
    GstPad* in = gst_element_get_static_pad(scale, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", in));
    gst_object_unref(in);
    return bin;
}

// A cued video's first picture goes to its window while that is still hidden; it is drawn again
// the moment the video plays, and only then is it on the screen.
void MediaPipeline::pictureArrived() {
    if (cued_)
        pictureWaiting_ = true;
    else
        tell_(PlayerEvent::of(PlayerEvent::Kind::Picture));
}

void MediaPipeline::loadCoursePlugins() {
    // The scaling plugin has one name since GStreamer 1.22 and two before it.
    static constexpr const char* kPlugins[] = {
        "coreelements", "playback",   "typefindfunctions", "soup",         "avi",
        "wavparse",     "libav",      "videoconvertscale", "videoconvert", "videoscale",
        "ximagesink",   "autodetect", "pulseaudio",        "volume",       "audioconvert",
        "audioresample"};
    for (const char* name : kPlugins)
        if (GstPlugin* plugin = gst_plugin_load_by_name(name))
            gst_object_unref(plugin);
}

bool MediaPipeline::start(const PlayerCommand& command) {
    playbin_ = gst_element_factory_make("playbin", "player");
    if (!playbin_) {
        failed("the media framework has no player element (playbin)");
        return false;
    }
    unsigned flags = kPlayAudio | kSoftVolume;
    cued_ = command.kind == PlayerCommand::Kind::Cue;
    if (command.kind == PlayerCommand::Kind::Video || cued_) {
        GstElement* picture = makePictureSink(command);
        if (!picture) {
            failed("the media framework cannot draw into an X11 window (ximagesink)");
            return false;
        }
        g_object_set(playbin_, "video-sink", picture, nullptr);
        flags |= kPlayVideo | kNativeVideo;
    }
    g_object_set(playbin_, "uri", command.address.c_str(), "flags", flags, nullptr);
    GstBus* bus = gst_element_get_bus(playbin_);
    gst_bus_add_watch(bus, reinterpret_cast<GstBusFunc>(&MediaPipeline::onBusMessage), this);
    const bool started =
        gst_element_set_state(playbin_, cued_ ? GST_STATE_PAUSED : GST_STATE_PLAYING) !=
        GST_STATE_CHANGE_FAILURE;
    if (!started) { // told with the reason the framework posted, if it posted one
        if (GstMessage* error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
            handle(error);
            gst_message_unref(error);
        } else {
            failed("the medium cannot be started");
        }
    }
    gst_object_unref(bus);
    return started;
}

void MediaPipeline::play() {
    if (!cued_)
        return;
    cued_ = false;
    if (gst_element_set_state(playbin_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        failed("the medium cannot be started");
        return;
    }
    if (std::exchange(pictureWaiting_, false))
        tell_(PlayerEvent::of(PlayerEvent::Kind::Picture));
}

std::int64_t MediaPipeline::position() {
    gint64 at = 0;
    // The framework counts in nanoseconds: 2500000000 becomes 2500. Before the first answer the
    // result is 0.
    if (playbin_ && gst_element_query_position(playbin_, GST_FORMAT_TIME, &at) && at >= 0)
        lastPosition_ = at / GST_MSECOND;
    return lastPosition_;
}

void MediaPipeline::tellLength() {
    gint64 duration = 0;
    if (lengthTold_ || !playbin_ ||
        !gst_element_query_duration(playbin_, GST_FORMAT_TIME, &duration) || duration < 0)
        return;
    lengthTold_ = true;
    tell_(PlayerEvent::lasting(duration / GST_MSECOND));
}

int MediaPipeline::onBusMessage(GstBus*, GstMessage* message, void* self) {
    static_cast<MediaPipeline*>(self)->handle(message);
    return G_SOURCE_CONTINUE;
}

void MediaPipeline::handle(GstMessage* message) {
    using Kind = PlayerEvent::Kind;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        failed(error ? error->message : "the media framework failed");
        g_clear_error(&error);
        break;
    }
    case GST_MESSAGE_EOS:
        // Where it ended, and of what length: the viewer tells a medium played to its end from
        // one cut short.
        tellLength();
        tell_(PlayerEvent::at(position()));
        tell_(PlayerEvent::of(Kind::Ended));
        break;
    case GST_MESSAGE_STATE_CHANGED: {
        if (GST_MESSAGE_SRC(message) != GST_OBJECT(playbin_))
            break;
        GstState before, now;
        gst_message_parse_state_changed(message, &before, &now, nullptr);
        if (now == GST_STATE_PLAYING) {
            playing_ = true;
            if (!buffering_)
                tell_(PlayerEvent::of(Kind::Playing));
        } else if (before == GST_STATE_PLAYING) {
            playing_ = false;
            tell_(PlayerEvent::of(Kind::Paused));
        }
        break;
    }
    case GST_MESSAGE_BUFFERING: {
        gint percent = 100;
        gst_message_parse_buffering(message, &percent);
        if (percent < 100 && !buffering_) {
            buffering_ = true;
            tell_(PlayerEvent::of(Kind::Buffering));
        } else if (percent >= 100 && buffering_) {
            buffering_ = false;
            if (playing_)
                tell_(PlayerEvent::of(Kind::Playing));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace halcyra
