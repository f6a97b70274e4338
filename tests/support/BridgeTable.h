#pragma once

#include "Channels.h"
#include "SharedMemory.h"

#include <cstdio>
#include <string>
#include <vector>

namespace halcyra::test {

// The command lines of the simulator bridge that a second copy carries out, as arguments; the
// Linux and the Windows launcher run each against fresh channels, and what each leaves in the
// channels is compared.
struct BridgeCase {
    const char* name;
    std::vector<std::string> arguments;
};

inline const std::vector<BridgeCase>& bridgeCases() {
    static const std::vector<BridgeCase> cases = {
        {"circuit exercise", {"lab1.ckt"}},
        {"circuit exercise by page name", {"zr0000"}},
        {"3-D laboratory exercise", {"lab3.cir"}},
        {"3-D laboratory problem", {"motor2.prb"}},
        {"exercise with a letter outside ASCII", {"r\xc3\xa9sum\xc3\xa9.ckt"}},
        {"PLC request", {"conveyor", "/S=2"}},
        {"practice test", {"/PRAC=01"}},
        {"empty line", {}},
    };
    return cases;
}

// Every channel's bytes in hexadecimal, its zero bytes at the end counted rather than written. A
// path separator byte ('\' on Windows) is written as '/', so a path reads the same on both sides;
// every other byte is compared as it is.
inline std::string channelBytesReport(SharedMemory& memory) {
    std::string report;
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const auto c = static_cast<Channel>(i);
        SharedRegion region = memory.openOrCreate(channelName(c), channelSize(c)).region;
        report += std::string("  ") + channelName(c) + ":";
        if (!region.usable()) {
            report += " (cannot be read)\n";
            continue;
        }
        std::size_t used = region.size;
        while (used > 0 && region.data[used - 1] == 0)
            --used;
        for (std::size_t b = 0; b < used; ++b) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", region.data[b] == '\\' ? '/' : region.data[b]);
            report += hex;
        }
        report += " +" + std::to_string(region.size - used) + " zero bytes\n";
        memory.close(region);
    }
    return report;
}

// What a run leaves for comparison: its case, then the channels.
inline std::string bridgeCaseReport(const BridgeCase& c, SharedMemory& memory) {
    return std::string(c.name) + ":\n" + channelBytesReport(memory);
}

} // namespace halcyra::test
