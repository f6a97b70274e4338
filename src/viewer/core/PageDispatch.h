#pragma once

#include <string>

namespace halcyra {

// What the viewer makes of a completed page, from its name alone.
enum class PageKind {
    VideoTrigger,     // "title.zr" or "fig..."
    NarrationTrigger, // "v..."
    ModulePage,       // "mod..."
    ObjectivesPage,   // "obj..."
    SearchPage,       // "search.zr"
    IndexPage,        // "index.zr"
    HistoryPage,      // "hist.zr"
    ContentsPage,     // "zra.zr" to "zrk.zr"
    AltContentsPage,  // "zrcra.zr" to "zrcrk.zr", "qncrb.zr" to "qncrk.zr"
    ModuleStart,      // "zr" + MM + "0001.zr", MM 01 to 14
    ObjectivesStart,  // "zr" + MM + "0002.zr", MM 01 to 14
    Ordinary,
};

// True when a browser location is not a course page at all: empty, "HTTP:///" or "FILE:///" in
// any letter case, or without "zr/".
bool isOutsideCourse(const std::string& location);

// The page name: what follows the first "zr/" of the location (the location itself when it holds
// none).
std::string pageNameOf(const std::string& location);

// "Halcyra - Module N" for a numbered, module or objectives page, else "Halcyra".
std::string captionFor(const std::string& curPage);

PageKind classifyPage(const std::string& curPage);

// Whether the handling of a page of that kind reads the page's links (its navigation targets, or
// the count of them); the others are handled without waiting for them.
bool pageNeedsLinks(PageKind kind);

// For a module or objectives start page, the base of its class variant ("mod03", "obj12").
std::string classPageBase(const std::string& curPage);

} // namespace halcyra
