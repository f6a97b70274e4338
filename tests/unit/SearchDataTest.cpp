#include "SearchData.h"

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
