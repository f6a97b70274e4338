#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace halcyra {

// What a second copy is asked to do by its command line, tested in this order.
enum class RequestKind {
    BringToFront, // empty: the running course comes to the front
    Popup,        // begins with "/POPJPG="
    PracticeTest, // begins with "/PRAC="
    Voxhall,      // ends with ".cir" or ".prb"
    Ampliscope,   // ends with ".ckt", or is exactly "zr0000"
    Ladderon,     // anything else
};

struct Request {
    RequestKind kind = RequestKind::BringToFront;
    // The practice test's program, or the exercise file written into the circuit channel, or the
    // command line written into the PLC channel. Empty for a practice test that is refused.
    std::string path;
    std::optional<std::uint8_t> code; // the request code for "AmplisPrev"
};

struct DispatchFolders {
    std::string appDataDir;
    std::string programDir;
};

// The request of a command line: compared case-sensitively and whole; "begins with" looks at the
// first 8 (6) characters, "ends with" at the last 4 (a shorter line is compared whole).
Request classifyCommandLine(const std::string& commandLine, const DispatchFolders& folders);

} // namespace halcyra
