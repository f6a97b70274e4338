// The media module's one function (see MediaPlayback.h).
#include "Playback.h"
#include "ProgramModule.h"

HALCYRA_MODULE_FUNCTION halcyra::MediaPlayback*
halcyraMakePlayback(const halcyra::PlaybackSetup& setup) {
    return halcyra::makePlayback(setup);
}
