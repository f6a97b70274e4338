#include "SearchData.h"
#include "ShownTitles.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace halcyra;

// A course folder's own search data, files.zr or the complete index in its zr_cbt/, come first;
// else, and for a course on a web server, the program folder's.
TEST(SearchData, TheCourseFoldersOwnDataComeFirst) {
    const struct {
        std::string courseFolder;
        std::set<std::string> files;
        SearchDataPlace place;
    } cases[] = {
        {"/courses/a", {"/courses/a/zr_cbt/files.zr"}, {"/courses/a/zr_cbt", true}},
        {"/courses/a/", {"/courses/a/zr_cbt/fulltext.db"}, {"/courses/a/zr_cbt", true}},
        {"/courses/a", {"/courses/a/zr_cbt/zr/files.zr"}, {"/opt/program", false}},
        {"/courses/a", {}, {"/opt/program", false}},
        {"", {"/zr_cbt/files.zr"}, {"/opt/program", false}},
    };
    for (const auto& c : cases) {
        const SearchDataPlace place =
            searchDataPlace(c.courseFolder, "/opt/program",
                            [&](const std::string& path) { return c.files.count(path) != 0; });
        EXPECT_EQ(place.folder, c.place.folder) << c.courseFolder;
        EXPECT_EQ(place.courseOwn, c.place.courseOwn) << c.courseFolder;
    }
}

// Data belong to the course when the pages they list are its pages, by their titles; another
// course's data (the same page names, other titles), data naming pages the course lacks or pages
// outside its folder do not. Titles in Windows-1252 letters, as files.zr holds them, are the same.
TEST(SearchData, DataThatAreAnotherCoursesAreToldApart) {
    std::map<std::string, std::string> course;
    std::vector<ListedPage> own, others, stale, escaping;
    for (int p = 1; p <= 40; ++p) {
        const std::string file = "zr01" + std::to_string(1000 + p) + ".zr";
        course[file] = "Lesson " + std::to_string(p) + (p == 7 ? " by Hron\xc4\x8dok" : "");
        own.push_back({file, p == 7 ? "Lesson 7 by Hroncok" : course[file]});
        others.push_back({file, "Another course, page " + std::to_string(p)});
        stale.push_back({file, p % 5 == 0 ? "Renamed since" : course[file]});
        escaping.push_back({p % 2 ? "../" + file : file, course[file]});
    }
    const auto title = [&](const std::string& file) -> std::optional<std::string> {
        const auto at = course.find(file);
        return at == course.end() ? std::nullopt : std::optional<std::string>(at->second);
    };
    const Belonging ownData = checkBelonging(own, title);
    EXPECT_TRUE(ownData.belongs);
    EXPECT_EQ(ownData.checked, 16);
    EXPECT_EQ(ownData.differing, 0);
    EXPECT_TRUE(checkBelonging(stale, title).belongs); // a few pages renamed since
    const Belonging othersData = checkBelonging(others, title);
    EXPECT_FALSE(othersData.belongs);
    EXPECT_EQ(othersData.example, "zr011001.zr is \"Another course, page 1\" in the data, "
                                  "\"Lesson 1\" in the course");
    EXPECT_FALSE(checkBelonging({{"zr990001.zr", "Gone"}}, title).belongs);
    EXPECT_EQ(checkBelonging({{"zr990001.zr", "Gone"}}, title).example,
              "zr990001.zr is listed, and the course has no such page");
    bool askedOutside = false;
    checkBelonging(escaping, [&](const std::string& file) {
        askedOutside = askedOutside || !isPlainPageName(file);
        return title(file);
    });
    EXPECT_FALSE(askedOutside);
    EXPECT_TRUE(checkBelonging({}, title).belongs);
}

// A course on a web server: the data are judged by the titles of the pages the viewer shows. A
// contents page that differs condemns them until a page agrees; otherwise two pages or more must
// differ, and be most of those compared. Pages the data leave out (a module's class variants,
// trigger pages) and pages without a title tell nothing; a page shown again counts once, by the
// title it had last.
TEST(SearchData, ShownTitlesTellAnotherCoursesData) {
    const std::vector<ListedPage> listed = {
        {"zrg.zr", "Contents"},
        {"zr010003.zr", "Electric shock and the human body"},
        {"zr020005.zr", "Ohm's law"},
        {"zr020006.zr", "Series circuits"},
        {"zr020007.zr", "Parallel circuits"},
        {"zr020008.zr", "Thanks, Miro Hroncok"},
    };
    const ShownPage contents{"zrg.zr", "Contents", true}, otherContents{"zrg.zr", "Inhalt", true},
        untitledContents{"zrg.zr", "", true}, unlistedContents{"zrh.zr", "Contents", true},
        shock{"zr010003.zr", "Electric shock and the human body"}, ohm{"zr020005.zr", "Ohm's law"},
        series{"zr020006.zr", "Series circuits"}, otherOhm{"zr020005.zr", "Ladder logic"},
        otherSeries{"zr020006.zr", "Timers and counters"},
        otherParallel{"zr020007.zr", "Motor starters"},
        accented{"zr020008.zr", "Thanks, Miro Hron\xc4\x8dok"},
        variant{"mod01a.zr", "Module 1: Working Safely"}, trigger{"fig0101.zr", "Figure"};
    const struct {
        const char* what;
        std::vector<ShownPage> shown;
        bool belongs;
    } cases[] = {
        {"nothing shown yet", {}, true},
        {"the contents page agrees", {contents}, true},
        {"the first contents page differs", {otherContents}, false},
        {"the contents page differs, the pages after it too", {otherContents, otherOhm}, false},
        {"the contents page differs, and a page agrees: it was retitled",
         {otherContents, ohm},
         true},
        {"the contents page is not listed", {unlistedContents}, false},
        {"a contents page without a title", {untitledContents, otherOhm}, true},
        {"one page retitled among agreeing ones", {contents, shock, otherOhm, series}, true},
        {"one page retitled, the first after the contents", {contents, otherOhm}, true},
        {"one page differs, no contents page seen", {otherOhm}, true},
        {"two pages of three differ", {contents, otherOhm, otherSeries}, false},
        {"two pages of five differ", {contents, shock, otherOhm, series, otherParallel}, true},
        {"the same page shown again counts once",
         {contents, shock, otherOhm, otherOhm, otherOhm},
         true},
        {"a page counts by the title it had last", {contents, otherOhm, otherSeries, series}, true},
        {"pages the data leave out tell nothing", {contents, variant, trigger, otherOhm}, true},
        {"nor do they save another course's contents page",
         {otherContents, variant, trigger},
         false},
        {"a title in Windows-1252 letters", {contents, accented, otherOhm}, true},
    };
    const ShownTitleCheck check(listed);
    for (const auto& c : cases) {
        ShownPages shown;
        for (const ShownPage& page : c.shown)
            shown.shown(page.file, page.title, page.contents);
        EXPECT_EQ(check.check(shown.pages()).belongs, c.belongs) << c.what;
    }

    const Belonging others = check.check({otherContents, otherOhm});
    EXPECT_EQ(others.checked, 2);
    EXPECT_EQ(others.differing, 2);
    EXPECT_EQ(others.example, "zrg.zr is \"Contents\" in the data, \"Inhalt\" in the course");
    EXPECT_EQ(check.check({unlistedContents}).example,
              "zrh.zr is a page of the course, and the data do not list it");
    // No search data at all find nothing, and name nothing.
    EXPECT_TRUE(ShownTitleCheck({}).check({otherContents}).belongs);
}
