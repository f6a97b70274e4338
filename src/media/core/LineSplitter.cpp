/*
 * Cuts arriving bytes at line feeds and carries the unfinished tail over to the next call in
 * partial_, which stays empty while an overlong line passes.
 */
#include "LineSplitter.h"

namespace halcyra {

std::vector<std::string> LineSplitter::take(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        if (!dropping_ && partial_.size() + piece.size() <= longest_)
            partial_.append(piece);
        else {
            dropping_ = true;
            partial_.clear();
        }
        if (end == std::string_view::npos)
            break;
        if (!dropping_)
            lines.push_back(std::move(partial_));
        // A moved-from string has unspecified content, so it is emptied before the next line.
        partial_.clear();
        dropping_ = false;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace halcyra
