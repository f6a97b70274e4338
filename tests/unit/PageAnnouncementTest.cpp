#include "PageAnnouncement.h"

#include <gtest/gtest.h>

using namespace halcyra;

// A page the trainee reads is announced once its window is the active one: by its document taking
// the focus where the keys are in the page, else by its title, the keys left where they are. The
// document is waited for until it is the page's own, for a while.
TEST(PageAnnouncement, ReadPagesOnceTheWindowIsActiveByTheirDocumentOrTitle) {
    using A = PageAnnouncement;
    const struct {
        PageOnShow page;
        A expected;
    } cases[] = {
        {{PageKind::Ordinary, true, true, true, false}, A::FocusDocument},
        {{PageKind::ContentsPage, true, true, true, false}, A::FocusDocument},
        {{PageKind::AltContentsPage, true, true, true, false}, A::FocusDocument},
        {{PageKind::ModulePage, true, true, true, false}, A::FocusDocument},
        {{PageKind::ObjectivesPage, true, true, true, false}, A::FocusDocument},
        // the document before is still in the view
        {{PageKind::Ordinary, true, true, false, false}, A::WaitForDocument},
        {{PageKind::Ordinary, true, true, false, true}, A::SayTitle},
        // the keys on the find bar: they stay there, whether the document came or not
        {{PageKind::Ordinary, true, false, true, false}, A::SayTitle},
        {{PageKind::Ordinary, true, false, false, false}, A::SayTitle},
        // behind a window switch, the viewer not active yet
        {{PageKind::Ordinary, false, true, true, false}, A::WaitForWindow},
        {{PageKind::ModulePage, false, false, false, true}, A::WaitForWindow},
        // pages that play a medium, open a window or lead on to another
        {{PageKind::VideoTrigger, true, true, true, false}, A::Nothing},
        {{PageKind::NarrationTrigger, true, true, true, false}, A::Nothing},
        {{PageKind::SearchPage, true, true, true, false}, A::Nothing},
        {{PageKind::IndexPage, false, false, false, false}, A::Nothing},
        {{PageKind::HistoryPage, true, true, true, false}, A::Nothing},
        {{PageKind::ModuleStart, true, true, true, false}, A::Nothing},
        {{PageKind::ObjectivesStart, true, false, false, true}, A::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageAnnouncementFor(c.page), c.expected)
            << "kind " << static_cast<int>(c.page.kind) << " active " << c.page.windowActive
            << " keys " << c.page.pageHasKeys << " document " << c.page.documentCame << " waited "
            << c.page.waitedLongEnough;
}
