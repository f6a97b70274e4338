#pragma once

#include <string>

class QWebEngineView;

namespace halcyra {

// Course videos and narration, started by trigger pages. Both send the browser back to the page
// that held the link first.
class Playback {
public:
    explicit Playback(QWebEngineView* web) : web_(web) {}
    virtual ~Playback() = default;

    virtual void PlayVideoPage(const std::string& page);
    virtual void PlayNarrationPage(const std::string& page);
    virtual void StopMedia() {}

protected:
    QWebEngineView* web_;
};

} // namespace halcyra
