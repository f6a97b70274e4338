/*
 * Fetches the maker function from the media module and calls it; when there is none, passes on the
 * error text and returns an object that plays nothing, so callers get a playback object to call
 * either way.
 */
#include "MediaPlayback.h"

#include "ProgramModule.h"

#include <QObject>
#include <QWidget>

namespace halcyra {
namespace {

// Plays nothing; what the viewer relies on (the way back from a trigger page) still happens.
class NoPlayback final : public QObject, public MediaPlayback {
public:
    // The host, as QObject parent, deletes this object. The callback is copied because the setup
    // is only borrowed.
    explicit NoPlayback(const PlaybackSetup& setup)
        : QObject(setup.host), back_(setup.backToLinkingPage) {}

    void playVideoPage(const std::string&) override { back_(); }
    void playNarrationPage(const std::string&) override { back_(); }
    // No trigger page was opened here, so there is nothing to go back from.
    void playNarration(const std::string&, const std::string&) override {}
    void stopMedia() override {}
    void placeBackdrop(QSize) override {}
    bool isPlaying() const override { return false; }
    QWidget* backdrop() const override { return nullptr; }

private:
    std::function<void()> back_;
};

} // namespace

MediaPlayback* loadPlayback(const PlaybackSetup& setup,
                            const std::function<void(const std::string&)>& unavailable) {
    std::string error;
    if (auto* make = moduleFunction<MakePlaybackFunction>(kMediaModule, kMediaModuleMake, error))
        return make(setup);
    unavailable(error);
    return new NoPlayback(setup);
}

} // namespace halcyra
