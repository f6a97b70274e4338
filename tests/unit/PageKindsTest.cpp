#include "PageKinds.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace halcyra;

// A page's name is what follows the course address, wherever a school puts the course: folders
// that hold "zr/", "mod" or "obj" before the course's own are no part of it.
TEST(PageKinds, PageNameFollowsTheCourseAddress) {
    const std::string school = "https://school.example/training/hvac-zr/modules/zr_cbt/zr/";
    struct Case {
        std::string course;
        std::string location;
        std::optional<std::string> page;
    };
    const Case cases[] = {
        {"http://s/zr_cbt/zr/", "http://s/zr_cbt/zr/zr070015.zr", "zr070015.zr"},
        {school, school + "zr070015.zr", "zr070015.zr"},
        {school, school + "mod03g.zr", "mod03g.zr"},
        {"https://s/obj/mod/zr_cbt/zr/", "https://s/obj/mod/zr_cbt/zr/zrg.zr", "zrg.zr"},
        {"http://s/a/zr/b/zr_cbt/zr/", "http://s/a/zr/b/zr_cbt/zr/c07/x.zr", "c07/x.zr"},
        // what follows the page's path is not its name
        {school, school + "zr070015.zr?from=search#part2", "zr070015.zr"},
        {school, school + "zrg.zr#top", "zrg.zr"},
        // a port: kept when it is not the scheme's own, the same as none when it is
        {"http://127.0.0.1:8080/zr_cbt/zr/", "http://127.0.0.1:8080/zr_cbt/zr/zra.zr", "zra.zr"},
        {"https://s:443/zr_cbt/zr/", "https://s/zr_cbt/zr/zra.zr", "zra.zr"},
        {"http://s/zr_cbt/zr/", "http://s:80/zr_cbt/zr/zra.zr", "zra.zr"},
        {"http://s:8080/zr_cbt/zr/", "http://s:8081/zr_cbt/zr/zra.zr", std::nullopt},
        {"http://s:8080/zr_cbt/zr/", "http://s/zr_cbt/zr/zra.zr", std::nullopt},
        // scheme and host in any letter case, as the browser shows them; the path as it is
        {"HTTPS://School.Example/Training/zr_cbt/zr/",
         "https://school.example/Training/zr_cbt/zr/zrb.zr", "zrb.zr"},
        {"https://s/Training/zr_cbt/zr/", "https://s/training/zr_cbt/zr/zrb.zr", std::nullopt},
        // escaped characters as the browser writes them
        {"https://s/hvac course/zr_cbt/zr/", "https://s/hvac%20course/zr_cbt/zr/zrb.zr", "zrb.zr"},
        {"http://s/zr_cbt/zr/", "http://s/zr_cbt/zr/100%25.zr", "100%.zr"},
        // the course address itself
        {"http://s/zr_cbt/zr/", "http://s/zr_cbt/zr/", ""},
        // not under the course address
        {school, "https://school.example/training/zr_cbt/zr/zra.zr", std::nullopt},
        {school, "https://other.example/training/hvac-zr/modules/zr_cbt/zr/zra.zr", std::nullopt},
        {school, "http://school.example/training/hvac-zr/modules/zr_cbt/zr/zra.zr", std::nullopt},
        {"http://s/zr_cbt/zr/", "", std::nullopt},
        {"http://s/zr_cbt/zr/", "about:blank", std::nullopt},
        {"http://s/zr_cbt/zr/", "data:text/html;charset=UTF-8,%3Chtml%3E", std::nullopt},
        {"http://s/zr_cbt/zr/", "HTTP:///", std::nullopt},
        {"http://s/zr_cbt/zr/", "file:///c/zr/x", std::nullopt},
        {"http://s/zr_cbt/zr/", "http://example.org/zr/zra.zr", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageNameIn(c.location, c.course), c.page) << c.course << " " << c.location;
}

TEST(PageKinds, Captions) {
    EXPECT_EQ(captionFor("zr070015.zr"), "Halcyra - Module 7");
    EXPECT_EQ(captionFor("mod07c.zr"), "Halcyra - Module 7");
    EXPECT_EQ(captionFor("obj14k.zr"), "Halcyra - Module 14");
    EXPECT_EQ(captionFor("zr150001.zr"), "Halcyra - Module 15");
    EXPECT_EQ(captionFor("zrg.zr"), "Halcyra");
    EXPECT_EQ(captionFor("title.zr"), "Halcyra");
    EXPECT_EQ(captionFor("modxxa.zr"), "Halcyra");
    EXPECT_EQ(captionFor("zr"), "Halcyra");
}

TEST(PageKinds, KindsInTheirOrder) {
    struct Case {
        const char* page;
        PageKind kind;
    };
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

// Only a page of the course's text, or a start page, is where a trainee stopped reading: never a
// contents page (every start shows one), a trigger page or a window's page.
TEST(PageKinds, PagesOfferedToContinueWith) {
    const std::pair<const char*, bool> cases[] = {
        {"zr070015.zr", true},  {"zr030001.zr", true}, {"zr120002.zr", true}, {"zrg.zr", false},
        {"zrcrg.zr", false},    {"qncrb.zr", false},   {"mod03d.zr", false},  {"title.zr", false},
        {"v09intro.zr", false}, {"search.zr", false},  {"hist.zr", false},    {"index.zr", false},
    };
    for (const auto& [page, offered] : cases)
        EXPECT_EQ(offersContinuing(classifyPage(page)), offered) << page;
}

// A page that links a video or a narration of the course, wherever on the page, and only of the
// course: a page of another site named like a trigger page plays nothing.
TEST(PageKinds, PagesThatLinkAMedium) {
    const std::string course = "http://127.0.0.1:8000/zr_cbt/zr/";
    const struct {
        std::vector<std::string> links;
        bool linksAMedium;
    } cases[] = {
        {{}, false},
        {{course + "zr010003.zr", course + "zra.zr", course + "zr010002.zr"}, false},
        {{course + "zr010003.zr", course + "zra.zr", course + "zr010002.zr", course + "fig0101.zr"},
         true},
        {{course + "v01intro.zr"}, true},
        {{course + "title.zr"}, true},
        {{"http://elsewhere.example/zr_cbt/zr/fig0101.zr", course + "zr010002.zr"}, false},
        {{course + "mod01g.zr", course + "search.zr"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linksAMedium(c.links, course), c.linksAMedium)
            << (c.links.empty() ? "" : c.links.back());
}
