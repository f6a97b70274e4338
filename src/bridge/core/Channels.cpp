/*
 * Keeps one shared memory region per channel and puts the program's messages into them. The enum
 * value of a channel is its index in the region array, and open() fills that array before anything
 * can be passed. Text goes through writeText and single-byte flags through writeByte; both check
 * that the region is usable and flush after copying. Requests from the other side are found by
 * polling, since the reading methods look once and return.
 */
#include "Channels.h"

#include <algorithm>
#include <cstring>

namespace halcyra {

const char* channelName(Channel c) {
    switch (c) {
    case Channel::QNwav:
        return "QNwav";
    case Channel::AmplisPrev:
        return "AmplisPrev";
    case Channel::AmplisEnd:
        return "AmplisEnd";
    case Channel::AmplisName:
        return "AmplisName";
    case Channel::LadderonPrev:
        return "LadderonPrev";
    case Channel::LadderonEnd:
        return "LadderonEnd";
    case Channel::LadderonName:
        return "LadderonName";
    }
    return "";
}

std::size_t channelSize(Channel c) {
    switch (c) {
    case Channel::QNwav:
    case Channel::AmplisName:
    case Channel::LadderonName:
        return kTextChannelSize;
    // One-byte flags; a new text channel must be listed above or it gets a single byte.
    default:
        return 1;
    }
}

Channels::Channels(SharedMemory& memory, Report report)
    : memory_(memory), report_(std::move(report)) {}

Channels::~Channels() {
    close();
}

bool Channels::isOpen(Channel c) const {
    return regions_[static_cast<std::size_t>(c)].usable();
}

// A region that fails is reported and stored all the same, and the loop goes on, so one failure
// does not keep the other channels from opening.
void Channels::open() {
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const auto c = static_cast<Channel>(i);
        RegionOpenResult r = memory_.openOrCreate(channelName(c), channelSize(c));
        regions_[i] = r.region;
        if (r.mapFailed && report_)
            report_("Can't create file map");
        if (r.viewFailed && report_)
            report_("Can't create map view");
    }
}

void Channels::writeByte(Channel c, std::uint8_t value) {
    SharedRegion& r = region(c);
    if (!r.usable())
        return;
    r.data[0] = value;
    memory_.flush(r, 1);
}

void Channels::writeText(Channel c, const TextChannelBytes& bytes) {
    SharedRegion& r = region(c);
    if (!r.usable())
        return;
    std::memcpy(r.data, bytes.data(), std::min(r.size, bytes.size()));
    memory_.flush(r, bytes.size());
}

void Channels::clearEndFlags() {
    writeByte(Channel::AmplisEnd, 0);
    writeByte(Channel::LadderonEnd, 0);
}

void Channels::raiseEndFlags() {
    writeByte(Channel::AmplisEnd, 1);
    writeByte(Channel::LadderonEnd, 1);
}

void Channels::clearExerciseName() {
    writeText(Channel::AmplisName, TextChannelBytes{});
}

void Channels::putExerciseRequest(const std::string& path, std::optional<std::uint8_t> code) {
    // The text goes in before the code byte, so a reader that waits for the code finds the name
    // already there. Without a code, AmplisPrev keeps its earlier value.
    writeText(Channel::AmplisName, encodeNarrowText(path));
    if (code)
        writeByte(Channel::AmplisPrev, *code);
}

void Channels::putPlcRequest(const std::string& commandLine) {
    writeText(Channel::LadderonName, encodePaddedWideText(commandLine));
    // Set last, once the command line is in place.
    writeByte(Channel::LadderonPrev, 1);
}

std::optional<std::string> Channels::takeNarrationRequest() {
    SharedRegion& r = region(Channel::QNwav);
    if (!r.usable())
        return std::nullopt;
    TextChannelBytes copy{};
    // Testing and decoding work on this copy, so both see the same bytes even if the shared region
    // changes meanwhile.
    std::memcpy(copy.data(), r.data, std::min(r.size, copy.size()));
    if (copy[0] == 0)
        return std::nullopt;
    std::string text = decodePaddedWideText(copy);
    // Zeroing the first byte marks the request as taken; otherwise the next poll would return it
    // again.
    writeByte(Channel::QNwav, 0);
    return text;
}

bool Channels::exerciseNamePresent() {
    const SharedRegion& r = region(Channel::AmplisName);
    return r.usable() && r.data[0] != 0;
}

bool Channels::courseEndRaised() {
    const SharedRegion& r = region(Channel::LadderonEnd);
    return r.usable() && r.data[0] == 1;
}

void Channels::close() {
    // Closed in this order: the last two swap places against the opening order.
    static constexpr std::array<Channel, kChannelCount> order = {
        Channel::QNwav,        Channel::AmplisPrev,   Channel::AmplisEnd,  Channel::AmplisName,
        Channel::LadderonPrev, Channel::LadderonName, Channel::LadderonEnd};
    for (Channel c : order) {
        SharedRegion& r = region(c);
        // A region can hold a handle without a usable view, and that handle must be released too.
        if (r.usable() || r.handle >= 0)
            memory_.close(r);
    }
}

} // namespace halcyra
