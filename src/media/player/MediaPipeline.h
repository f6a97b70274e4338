#pragma once

#include "PlayerProtocol.h"

#include <functional>

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

namespace halcyra {

// One medium played by the media framework: a video drawn into the viewer's window, scaled to fit
// it with its proportions kept and black around it, or a sound alone. What happens is told through
// `tell`, on the thread that runs the default main loop. It lives as long as the process, which
// ends without taking it down: a decoder stuck in its own thread could hold that up for ever.
class MediaPipeline {
public:
    using Tell = std::function<void(const PlayerEvent&)>;

    explicit MediaPipeline(Tell tell) : tell_(std::move(tell)) {}
    MediaPipeline(const MediaPipeline&) = delete;
    MediaPipeline& operator=(const MediaPipeline&) = delete;

    // Starts the medium of a video, sound or cue command (a cued video is made ready and waits
    // for play()); false (with an error told) when the pipeline cannot be made.
    bool start(const PlayerCommand& command);
    // Loads the framework's plugins that the course's media need (fetching, typefinding, the AVI
    // and WAV formats and their usual codecs, the picture and sound outputs), those there are:
    // loaded while the player waits, they are not loaded while the medium starts.
    static void loadCoursePlugins();
    // A cued video plays; nothing otherwise.
    void play();
    // The first picture has reached the window's sink (handed from the framework's thread to the
    // main loop's).
    void pictureArrived();
    // Where the medium is, in milliseconds; the last known when the framework cannot say.
    std::int64_t position();
    // Tells how long the medium lasts, once the framework can say it (asked again until then).
    void tellLength();

private:
    static int onBusMessage(GstBus* bus, GstMessage* message, void* self);
    void handle(GstMessage* message);
    GstElement* makePictureSink(const PlayerCommand& command);
    void failed(const char* what);

    Tell tell_;
    GstElement* playbin_ = nullptr;
    std::int64_t lastPosition_ = 0;
    bool buffering_ = false;
    bool playing_ = false;
    bool lengthTold_ = false;
    bool cued_ = false;           // made ready, waiting for play()
    bool pictureWaiting_ = false; // the first picture came while cued: told when it plays
};

} // namespace halcyra
