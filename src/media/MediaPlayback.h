#pragma once

#include <QSize>
#include <functional>
#include <string>

class QWidget;

namespace halcyra {

// Course videos and narration, as the viewer asks for them. Each medium plays in a player program
// of its own (kPlayerProgram in the program folder), started for it and ended with it, so that the
// media libraries are never loaded into the viewer and a player that fails takes only itself down.
class MediaPlayback {
public:
    virtual ~MediaPlayback() = default;

    // A video trigger page ("title.zr" or "fig..."): back to the page that linked it, then the
    // video over a black backdrop covering the host window.
    virtual void playVideoPage(const std::string& page) = 0;
    // The browser has begun to load the video trigger page `page`: its video may be made ready
    // meanwhile (nothing shown or heard), so that it starts the moment the page has come.
    virtual void readyVideoPage(const std::string& /*page*/) {}
    // Another page is on its way, or the trigger page did not come: the video made ready goes.
    virtual void forgetReadyVideo() {}
    // The page on show links a video or a narration (wanted), or a course page that links none is
    // on show: a player program is kept started and warm for the medium, or let go.
    virtual void keepPlayerWarm(bool /*wanted*/) {}
    // A narration trigger page ("v..."): back to the page that linked it, then the narration.
    virtual void playNarrationPage(const std::string& page) = 0;
    virtual void playNarration(const std::string& moduleDigits, const std::string& name) = 0;
    virtual void stopMedia() = 0;
    // The backdrop takes the size the screen was classified by, at the top-left corner.
    virtual void placeBackdrop(QSize screen) = 0;
    // Is a medium playing right now?
    virtual bool isPlaying() const = 0;
    // The black backdrop ("picAVI").
    virtual QWidget* backdrop() const = 0;
};

// The player program's name, in the program folder.
inline constexpr const char* kPlayerProgram = "halcyra-player";

// What a player is made with. It lives as long as `host`, which owns it.
struct PlaybackSetup {
    QWidget* host = nullptr;
    std::string courseAddress;
    std::function<QSize()> screenSize;       // the size the screen was classified by
    std::function<void()> backToLinkingPage; // the browser goes back to the trigger's page
    std::string playerProgram;               // the player program's path
    // The player program cannot be started: told why, once.
    std::function<void(const std::string&)> unavailable;
};

// Videos and narration for the viewer; owned by the setup's host.
MediaPlayback* makePlayback(const PlaybackSetup& setup);

} // namespace halcyra
