#pragma once

#include "PageKinds.h"

namespace halcyra {

// How a page that has come and is on show is told to a screen reader.
enum class PageAnnouncement {
    Nothing,         // a page that only plays a medium, opens a window or leads on to another
    WaitForWindow,   // the window is not the active one yet (a window switch): once it is
    WaitForDocument, // the page's accessible document has not come yet: it is waited for
    FocusDocument,   // the page has the keys: its document takes the focus, as a browser's does
    SayTitle,        // the keys are elsewhere (the find bar) and stay there: the title is said
};

struct PageOnShow {
    PageKind kind = PageKind::Ordinary;
    bool windowActive = false;
    bool pageHasKeys = false;
    bool documentCame = false;     // the accessible document is the page's, not the one before
    bool waitedLongEnough = false; // for the document, which may never come
};

PageAnnouncement pageAnnouncementFor(const PageOnShow& page);

} // namespace halcyra
