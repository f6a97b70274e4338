#include "Relayout.h"

#include <gtest/gtest.h>

using namespace halcyra;

TEST(Relayout, ScreenDimensionsAfterResize) {
    // maximised: the screen counts whatever the client size is
    auto d = resizeDims({1920, 1037, 23, 1920, 1080, true}, 0, 0);
    EXPECT_EQ(d.screenWidth, 1920);
    EXPECT_EQ(d.screenHeight, 1080);
    EXPECT_FALSE(d.setMaximised);
    // normal: client width and client height plus caption
    d = resizeDims({1280, 777, 23, 1920, 1080, false}, 0, 0);
    EXPECT_EQ(d.screenWidth, 1280);
    EXPECT_EQ(d.screenHeight, 800);
    EXPECT_FALSE(d.setMaximised);
    // a normal window that fills the screen is maximised
    d = resizeDims({1920, 1057, 23, 1920, 1080, false}, 0, 0);
    EXPECT_TRUE(d.setMaximised);
    EXPECT_EQ(d.screenHeight, 1080);
    // a client size beyond 16 bits leaves the previous value
    d = resizeDims({40000, 500, 23, 1920, 1080, false}, 1366, 700);
    EXPECT_EQ(d.screenWidth, 1366);
    EXPECT_EQ(d.screenHeight, 523);
}

// Only the page's own name decides, wherever the course is: a folder called "modules" or
// "hvac-zr" before it changes nothing, and an address outside the course stays as it is.
TEST(Relayout, AddressForTheNewClass) {
    const std::string base = "http://s/zr_cbt/zr/";
    const std::string school = "https://school.example/training/hvac-zr/modules/objects/zr_cbt/zr/";
    struct Case {
        const std::string& course;
        std::string page;
        ScreenClass cls;
        std::string expected;
    };
    const Case cases[] = {
        {base, "mod04a.zr", 3, "mod04c.zr"},     {base, "obj12g.zr", 3, "obj12c.zr"},
        {base, "mod04a.zr", 0, "mod04a.zr"},     {base, "obj04a.zr", 12, "obj04a.zr"},
        {base, "zrg.zr", 1, "zra.zr"},           {base, "zrg.zr", 0, "zra.zr"},
        {base, "zrb.zr", 11, "zrk.zr"},          {base, "zrcra.zr", 5, "zrcra.zr"},
        {base, "zr070015.zr", 5, "zr070015.zr"}, {school, "zr070015.zr", 5, "zr070015.zr"},
        {school, "mod03a.zr", 6, "mod03f.zr"},   {school, "obj11b.zr", 3, "obj11c.zr"},
        {school, "zrb.zr", 1, "zra.zr"},         {school, "zrb.zr?x=1", 11, "zrk.zr"},
        {school, "vmod01.zr", 5, "vmod01.zr"},   {school, "xzrb.zr", 5, "xzrb.zr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relayoutAddress(c.course + c.page, c.cls, c.course), c.course + c.expected)
            << c.course << c.page;
    for (const std::string& outside :
         {std::string(), std::string("https://other.example/mod03a.zr")})
        EXPECT_EQ(relayoutAddress(outside, 6, school), outside);
}

// The first showing's layout loads again only the page that was on show then and is not yet made
// for the class; every later layout loads the page on show again.
TEST(Relayout, WhenTheLayoutLoadsThePageAgain) {
    struct Case {
        const char* what;
        RelayoutFacts facts;
        bool reloads;
    };
    const Case cases[] = {
        {"no page yet", {.coursePageShown = true, .firstLayout = true}, false},
        {"only an explanation on show", {.pageOnShow = true}, false},
        {"first showing, page of another class",
         {.pageOnShow = true, .coursePageShown = true, .firstLayout = true},
         true},
        {"first showing, page made for the class",
         {.pageOnShow = true, .coursePageShown = true, .firstLayout = true, .pageFitsClass = true},
         false},
        {"first showing, the trainee moved on",
         {.pageOnShow = true,
          .coursePageShown = true,
          .firstLayout = true,
          .movedOnSinceShown = true},
         false},
        {"a later resize, page made for the class",
         {.pageOnShow = true, .coursePageShown = true, .pageFitsClass = true},
         true},
        {"a later resize after moving on",
         {.pageOnShow = true, .coursePageShown = true, .movedOnSinceShown = true},
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relayoutReloads(c.facts), c.reloads) << c.what;
}
