#pragma once

#include "Environment.h"

#include <string_view>

namespace halcyra {

// Where the pages are drawn. The web engine draws with OpenGL; on a machine whose OpenGL is
// itself carried out by the processor (no graphics driver: most virtual machines, a virtual or
// remote X display), drawing through that emulation costs more than drawing on the processor
// directly: a page turn there took about twice as long. Such a machine, or one without OpenGL at
// all, has the web engine and the toolkit's scene drawn on the processor.
enum class WebDrawing {
    AsItIs,         // a graphics driver, or the user chose how the toolkit draws
    OnTheProcessor, // OpenGL emulated by the processor, or none
};

// Whether the renderer OpenGL names is an emulation on the processor. An empty name means no
// OpenGL could be had.
bool isDrawnByTheProcessor(std::string_view openGlRenderer);

WebDrawing chooseWebDrawing(const Environment& environment, std::string_view openGlRenderer);

} // namespace halcyra
