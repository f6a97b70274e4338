#pragma once

#include <QSize>
#include <functional>
#include <string>

class QWidget;

namespace halcyra {

// Course videos and narration, as the viewer asks for them. The player behind this lives in the
// media module, loaded at the first video or narration, so that the media libraries are not loaded
// at every start.
class MediaPlayback {
public:
    virtual ~MediaPlayback() = default;

    // A video trigger page ("title.zr" or "fig..."): back to the page that linked it, then the
    // video over a black backdrop covering the host window.
    virtual void playVideoPage(const std::string& page) = 0;
    // A narration trigger page ("v..."): back to the page that linked it, then the narration.
    virtual void playNarrationPage(const std::string& page) = 0;
    virtual void playNarration(const std::string& moduleDigits, const std::string& name) = 0;
    virtual void stopMedia() = 0;
    // The backdrop takes the size the screen was classified by, at the top-left corner.
    virtual void placeBackdrop(QSize screen) = 0;
    // Is a medium playing right now?
    virtual bool isPlaying() const = 0;
    // The black backdrop ("picAVI"), or null when nothing can be shown.
    virtual QWidget* backdrop() const = 0;
};

// What a player is made with. It lives as long as `host`, which owns it.
struct PlaybackSetup {
    QWidget* host = nullptr;
    std::string courseAddress;
    std::function<QSize()> screenSize;       // the size the screen was classified by
    std::function<void()> backToLinkingPage; // the browser goes back to the trigger's page
};

using MakePlaybackFunction = MediaPlayback*(const PlaybackSetup& setup);

// The media module and its one function.
inline constexpr const char* kMediaModule = "halcyra-media";
inline constexpr const char* kMediaModuleMake = "halcyraMakePlayback";

// The player from the media module. When the module cannot be loaded, a stand-in that plays
// nothing: trigger pages still go back to the page that linked them, and `unavailable` is told
// why, once.
MediaPlayback* loadPlayback(const PlaybackSetup& setup,
                            const std::function<void(const std::string&)>& unavailable);

} // namespace halcyra
