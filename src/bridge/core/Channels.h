#pragma once

#include "ChannelLayout.h"
#include "SharedMemory.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace halcyra {

// The seven channels shared with the companion simulators, in the order they are opened.
enum class Channel {
    QNwav,
    AmplisPrev,
    AmplisEnd,
    AmplisName,
    LadderonPrev,
    LadderonEnd,
    LadderonName
};
constexpr std::size_t kChannelCount = 7;

const char* channelName(Channel c);
std::size_t channelSize(Channel c);

// Every operation the program performs on the channels. A channel whose mapping or view failed
// is never read from or written to; its operations do nothing (a read finds nothing).
class Channels {
public:
    using Report = std::function<void(const std::string& message)>;

    Channels(SharedMemory& memory, Report report);
    ~Channels();
    Channels(const Channels&) = delete;
    Channels& operator=(const Channels&) = delete;

    void open();
    void clearEndFlags();
    void raiseEndFlags();
    void clearExerciseName();
    void putExerciseRequest(const std::string& path, std::optional<std::uint8_t> code);
    void putPlcRequest(const std::string& commandLine);
    std::optional<std::string> takeNarrationRequest();
    bool exerciseNamePresent();
    bool courseEndRaised();
    void close();

    bool isOpen(Channel c) const;

private:
    SharedRegion& region(Channel c) { return regions_[static_cast<std::size_t>(c)]; }
    void writeByte(Channel c, std::uint8_t value);
    void writeText(Channel c, const TextChannelBytes& bytes);

    SharedMemory& memory_;
    Report report_;
    std::array<SharedRegion, kChannelCount> regions_{};
};

} // namespace halcyra
