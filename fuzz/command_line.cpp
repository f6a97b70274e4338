// A second copy's command line: the request it names, and a picture request's size and place.
#include "CommandLineRequest.h"
#include "FuzzInput.h"
#include "Popup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(halcyra::fuzz::asText(data, size));
    halcyra::classifyCommandLine(line, {"/home/u/appdata", "/opt/halcyra"});
    if (const auto popup = halcyra::parsePopupRequest(line)) {
        // pointer and screen from the input too: a corner and an ordinary screen
        const int x = size > 0 ? data[0] * 8 : 0;
        const int y = size > 1 ? data[1] * 8 : 0;
        halcyra::placePopup(*popup, x, y, 15360, 11520);
        halcyra::placePopup(*popup, x, y, 0, 0);
    }
    return 0;
}
