#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halcyra {

// How the course server answers a GET or HEAD for a file it found: whether the client's copy is
// still good, which bytes it gets, and the validators that let it ask again cheaply. Plain text
// in, plain values out; the HTTP layer only carries them.

// One version of a served file, as its validators describe it.
struct FileVersion {
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0; // since 1970-01-01 UTC: Last-Modified, If-Modified-Since
    std::int64_t modifiedTicks = 0;   // in the file system's own resolution: the entity tag
};

// A time as HTTP writes it: "Sun, 06 Nov 1994 08:49:37 GMT".
std::string httpDate(std::int64_t secondsSinceEpoch);
// A date in any of the three forms HTTP dates come in ("Sun, 06 Nov 1994 08:49:37 GMT",
// "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"); nothing for anything else.
std::optional<std::int64_t> parseHttpDate(std::string_view text);

// The strong entity tag of a version, quotes included: it changes with the size or the
// modification time.
std::string entityTag(const FileVersion& version);

// Whether the client's copy is still good ("304 Not Modified"): If-None-Match names the version
// (or is "*"); only without it, If-Modified-Since is a valid date not before the modification.
bool isNotModified(std::optional<std::string_view> ifNoneMatch,
                   std::optional<std::string_view> ifModifiedSince, const FileVersion& version);

// The answer to a GET with a Range header.
struct RangeAnswer {
    enum class Kind {
        Whole,         // 200 and the whole file: no usable range, a unit other than bytes, a
                       // malformed or multiple range, or an If-Range that does not match
        Part,          // 206 with bytes first..last (inclusive) of the file
        Unsatisfiable, // 416 with "Content-Range: bytes */<size>"
    };
    Kind kind = Kind::Whole;
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};
RangeAnswer answerRange(std::string_view range, std::optional<std::string_view> ifRange,
                        const FileVersion& version);

} // namespace halcyra
