#include "Playback.h"

#include <QWebEngineView>

namespace halcyra {

void Playback::PlayVideoPage(const std::string&) { web_->back(); }

void Playback::PlayNarrationPage(const std::string&) { web_->back(); }

} // namespace halcyra
