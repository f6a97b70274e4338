// What the player program writes, as a player that decodes a damaged or hostile file might write
// it: the bytes cut into lines in two pieces, each line read as an event and as a command. A
// message read is written back as one line that reads as the same message.
#include "FuzzInput.h"
#include "LineSplitter.h"
#include "PlayerProtocol.h"

#include <cstdlib>

namespace {

template <typename Message, typename Parse, typename Encode>
void checkRoundTrip(const std::string& line, Parse parse, Encode encode) {
    const std::optional<Message> message = parse(line);
    if (!message)
        return;
    const std::string again = encode(*message);
    if (again.find('\n') != again.size() - 1 || parse(again.substr(0, again.size() - 1)) != message)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [first, second] = halcyra::fuzz::splitAtNul(halcyra::fuzz::asText(data, size));
    halcyra::LineSplitter lines(256);
    for (const std::string& piece : {first, second})
        for (const std::string& line : lines.take(piece)) {
            if (line.size() > 256)
                std::abort();
            checkRoundTrip<halcyra::PlayerEvent>(line, halcyra::parsePlayerEvent,
                                                 halcyra::encodePlayerEvent);
            checkRoundTrip<halcyra::PlayerCommand>(line, halcyra::parsePlayerCommand,
                                                   halcyra::encodePlayerCommand);
        }
    return 0;
}
