/*
 * Goes through the titles twice, so that an exact match late in the list wins over an earlier
 * title that merely begins with the text.
 */
#include "WindowActivation.h"

namespace halcyra {

std::optional<std::size_t> pickWindowByTitle(const std::vector<TopLevelWindow>& windows,
                                             const std::string& text) {
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].title == text)
            return i;
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].title.starts_with(text))
            return i;
    return std::nullopt;
}

} // namespace halcyra
