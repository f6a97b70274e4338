#include "PageAnnouncement.h"

namespace halcyra {
namespace {

// The pages the trainee reads; not those that only play a medium, open a window or lead on to
// the page of the screen-size class. A page of the viewer's own that explains a problem is read.
bool isRead(PageKind kind) {
    switch (kind) {
    case PageKind::VideoTrigger:
    case PageKind::NarrationTrigger:
    case PageKind::SearchPage:
    case PageKind::IndexPage:
    case PageKind::HistoryPage:
    case PageKind::ModuleStart:
    case PageKind::ObjectivesStart:
        return false;
    case PageKind::ModulePage:
    case PageKind::ObjectivesPage:
    case PageKind::ContentsPage:
    case PageKind::AltContentsPage:
    case PageKind::Ordinary:
        return true;
    }
    return false;
}

} // namespace

PageAnnouncement pageAnnouncementFor(const PageOnShow& page) {
    if (!isRead(page.kind))
        return PageAnnouncement::Nothing;
    // Until then the window's own activation is what the screen reader speaks.
    if (!page.windowActive)
        return PageAnnouncement::WaitForWindow;
    if (!page.pageHasKeys)
        return PageAnnouncement::SayTitle;
    if (page.documentCame)
        return PageAnnouncement::FocusDocument;
    return page.waitedLongEnough ? PageAnnouncement::SayTitle : PageAnnouncement::WaitForDocument;
}

} // namespace halcyra
