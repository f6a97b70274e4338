#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// Whole lines out of bytes that come in pieces (a pipe read as it fills). A line longer than the
// bound is dropped whole, up to its line feed, so that a peer writing without end costs bounded
// memory; a carriage return before a line feed is part of the line.
class LineSplitter {
public:
    explicit LineSplitter(std::size_t longestLine = 4096) : longest_(longestLine) {}

    // The lines these bytes complete, without their line feeds, in order.
    std::vector<std::string> take(std::string_view bytes);

private:
    std::size_t longest_;
    std::string partial_;
    bool dropping_ = false; // the line under way has passed the bound
};

} // namespace halcyra
