/*
 * Checks the page rules as functions from a string to an answer: whether an address is outside the
 * course, which page name it holds, and which caption, kind and class page base that name gives.
 * The last three are fed bare names, such as pageNameOf returns.
 */
#include "PageDispatch.h"

#include <gtest/gtest.h>

using namespace halcyra;

TEST(PageDispatch, OutsideTheCourse) {
    for (const char* location : {"", "FILE:///", "file:///", "File:///", "HTTP:///", "about:blank",
                                 "http://example.org/other.html"})
        EXPECT_TRUE(isOutsideCourse(location)) << location;
    EXPECT_FALSE(isOutsideCourse("http://s/zr_cbt/zr/zra.zr"));
    EXPECT_FALSE(isOutsideCourse("file:///c/zr/x"));
}

TEST(PageDispatch, PageNameAfterTheFirstZrSlash) {
    // The folder zr_cbt/ does not end the address part, because an underscore follows its zr; the
    // cut falls after the next folder.
    EXPECT_EQ(pageNameOf("http://s/zr_cbt/zr/zr070015.zr"), "zr070015.zr");
    EXPECT_EQ(pageNameOf("http://s/a/zr/b/zr/c.zr"), "b/zr/c.zr");
    EXPECT_EQ(pageNameOf("http://s/x.html"), "http://s/x.html");
}

TEST(PageDispatch, Captions) {
    EXPECT_EQ(captionFor("zr070015.zr"), "Halcyra - Module 7");
    EXPECT_EQ(captionFor("mod07c.zr"), "Halcyra - Module 7");
    EXPECT_EQ(captionFor("obj14k.zr"), "Halcyra - Module 14");
    EXPECT_EQ(captionFor("zr150001.zr"), "Halcyra - Module 15");
    EXPECT_EQ(captionFor("zrg.zr"), "Halcyra");
    EXPECT_EQ(captionFor("title.zr"), "Halcyra");
    // Without two digits after the prefix there is no module number, so the plain caption is
    // expected.
    EXPECT_EQ(captionFor("modxxa.zr"), "Halcyra");
    EXPECT_EQ(captionFor("zr"), "Halcyra");
}

TEST(PageDispatch, KindsInTheirOrder) {
    struct Case {
        const char* page;
        PageKind kind;
    };
    // Several rows sit on the edges of a range: zrk is a contents page but zrl is not, and module
    // starts run from 01 to 14, leaving 00 and 15 ordinary. A trailing #x also makes a start page
    // ordinary.
    const Case cases[] = {
        {"title.zr", PageKind::VideoTrigger},
        {"fig0305.zr", PageKind::VideoTrigger},
        {"v09intro.zr", PageKind::NarrationTrigger},
        {"mod03d.zr", PageKind::ModulePage},
        {"obj03d.zr", PageKind::ObjectivesPage},
        {"search.zr", PageKind::SearchPage},
        {"index.zr", PageKind::IndexPage},
        {"hist.zr", PageKind::HistoryPage},
        {"zra.zr", PageKind::ContentsPage},
        {"zrk.zr", PageKind::ContentsPage},
        {"zrl.zr", PageKind::Ordinary},
        {"zrcra.zr", PageKind::AltContentsPage},
        {"zrcrd.zr", PageKind::AltContentsPage},
        {"zrcrk.zr", PageKind::AltContentsPage},
        {"qncrb.zr", PageKind::AltContentsPage},
        {"qncrk.zr", PageKind::AltContentsPage},
        {"qncra.zr", PageKind::Ordinary},
        {"zr010001.zr", PageKind::ModuleStart},
        {"zr140001.zr", PageKind::ModuleStart},
        {"zr150001.zr", PageKind::Ordinary},
        {"zr010002.zr", PageKind::ObjectivesStart},
        {"zr140002.zr", PageKind::ObjectivesStart},
        {"zr000001.zr", PageKind::Ordinary},
        {"zr070015.zr", PageKind::Ordinary},
        {"zr010001.zr#x", PageKind::Ordinary},
        {"", PageKind::Ordinary},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyPage(c.page), c.kind) << c.page;
    EXPECT_EQ(classPageBase("zr030001.zr"), "mod03");
    EXPECT_EQ(classPageBase("zr120002.zr"), "obj12");
    EXPECT_EQ(classPageBase("zr120003.zr"), "");
}
