#pragma once

#include <optional>
#include <string>
#include <vector>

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

// The page's name: what follows the course address in a browser location, wherever the course
// is served ("zr070015.zr"), without the query or fragment. Nothing when the location is not under
// the course address: another site, a page of the viewer's own, an empty location. Scheme and
// host compare in any letter case, a default port is the same as none, and escaped characters as
// their plain selves, as a browser shows an address it was given; the path's letter case counts.
std::optional<std::string> pageNameIn(const std::string& location,
                                      const std::string& courseAddress);

// "Halcyra - Module N" for a numbered, module or objectives page, else "Halcyra".
std::string captionFor(const std::string& curPage);

PageKind classifyPage(const std::string& curPage);

// Whether the handling of a page of that kind reads the page's links (its navigation targets, or
// the count of them); the others are handled without waiting for them.
bool pageNeedsLinks(PageKind kind);

// Whether a page of that kind, the last the trainee saw, is offered to continue with at the next
// start: a page of the course's text or a module's or objectives' start page, never a contents
// page (where every start begins) nor a page that only plays a medium or opens a window.
bool offersContinuing(PageKind kind);

// Whether any of a page's links (their addresses as the browser gives them) leads to a video's or
// a narration's trigger page of the course.
bool linksAMedium(const std::vector<std::string>& links, const std::string& courseAddress);

// For a module or objectives start page, the base of its class variant ("mod03", "obj12").
std::string classPageBase(const std::string& curPage);

} // namespace halcyra
