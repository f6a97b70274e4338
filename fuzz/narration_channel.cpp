// The narration channel as a simulator may leave it: its bytes decoded, and the medium it names.
#include "ChannelLayout.h"
#include "FuzzInput.h"
#include "MediaAddress.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    halcyra::TextChannelBytes bytes{};
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    const std::string request = halcyra::decodePaddedWideText(bytes);
    halcyra::narrationAddress("http://127.0.0.1:8080/zr_cbt/zr/",
                              halcyra::twoCharactersAt(request, 2), request);
    return 0;
}
