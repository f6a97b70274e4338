#pragma once

#include "ScreenClass.h"

#include <optional>
#include <string>

namespace halcyra {

// The page a note belongs to, for the course page on show. A module's or objectives' page in the
// layout of a screen-size class belongs to the module's or objectives' start page (the page its
// visit is logged under, which opens the layout of the screen in use), every contents page to the
// contents page "zra.zr"; a page that only plays a medium or opens a window takes no note.
std::optional<std::string> notePageFor(const std::string& pageOnShow);

// The page that shows a note's page on a screen of the class: for the contents page, the one of
// the class.
std::string pageShowingNote(const std::string& notePage, ScreenClass screenClass);

} // namespace halcyra
