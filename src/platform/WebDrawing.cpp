#include "WebDrawing.h"

#include "AsciiText.h"

#include <array>
#include <string>

namespace halcyra {

bool isDrawnByTheProcessor(std::string_view openGlRenderer) {
    if (openGlRenderer.empty())
        return true;
    // Mesa's emulations, the web engine's own, and the one Windows has without a driver.
    static constexpr std::array<std::string_view, 6> emulations{
        "llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer", "gdi generic"};
    const std::string name = lowerAsciiCopy(openGlRenderer);
    for (std::string_view emulation : emulations)
        if (name.find(emulation) != std::string::npos)
            return true;
    return false;
}

WebDrawing chooseWebDrawing(const Environment& environment, std::string_view openGlRenderer) {
    // The toolkit's own switches for its scene are the user's choice.
    if (!environment.get("QT_QUICK_BACKEND").empty() || !environment.get("QSG_RHI_BACKEND").empty())
        return WebDrawing::AsItIs;
    return isDrawnByTheProcessor(openGlRenderer) ? WebDrawing::OnTheProcessor : WebDrawing::AsItIs;
}

} // namespace halcyra
