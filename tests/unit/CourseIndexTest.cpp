#include "CourseIndex.h"
#include "DataFiles.h"
#include "PageText.h"
#include "Search.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace halcyra;

// What of a page is read: the title, else the first heading; the text a reader sees, and nothing
// of scripts, styles, navigation, footers, comments or what is marked data-noindex.
TEST(CourseIndexTest, ReadsTitlesAndVisibleTextOnly) {
    struct Case {
        const char* html;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"<html><head><meta charset='utf-8'><title>S&eacute;curit&#233; &amp; tension</title>"
         "<style>p { color: red }</style></head><body><p>Coupez&nbsp;le courant.</p></body>",
         "Sécurité & tension", "Coupez le courant."},
        {"<body><nav><a href='x'>Next</a></nav><h1>Les <b>moteurs</b></h1><script>var motor = 1;"
         "</script><!-- draft: relay --><p data-noindex class='m'>Module 7</p><div>Rotor"
         "<br>stator</div><footer>Course &middot; 2026</footer></body>",
         "Les moteurs", "Les moteurs Rotor stator"},
        {"<p>No title, no heading &#x2013; x&lt;y</p>", "",
         "No title, no heading \xe2\x80\x93 x<y"},
    };
    for (const Case& c : cases) {
        const PageText page = readPageText(c.html);
        EXPECT_EQ(page.title, c.title) << c.html;
        EXPECT_EQ(page.text, c.text) << c.html;
    }
}

TEST(CourseIndexTest, WordsAreLowerCasedWholeWordsOfThreeLettersOrMore) {
    EXPECT_EQ(indexWordsOf("Motor MOTOR motor's motors, S\xc3\xa9"
                           "CURIT\xc3\x89 co-operate it's "
                           "a1b the -dash- \xe2\x82\xac"
                           "uro"),
              (std::vector<std::string>{"motor", "motor", "motors",
                                        "s\xc3\xa9"
                                        "curit\xc3\xa9",
                                        "co-operate", "dash", "uro"}));
}

// A small course indexed, then read back by the program's own loaders and searched.
TEST(CourseIndexTest, TheIndexReadsBackThroughTheLoadersAndTheSearch) {
    CourseIndex index;
    index.addPage("zr010001.zr", "<title>Motors</title><p>The MOTOR turns; motors turn.</p>");
    // Windows-1252, as older courses are written: "Sécurité"
    index.addPage("zr010002.zr", "<title>S\xe9"
                                 "curit\xe9</title><p>Motor safety first.</p>");
    index.addPage("zr010003.zr", "<h1>Relays</h1><script>motor()</script><p>A relay.</p>");
    // a page kept out of the words, as a contents page may be: its title is still recorded
    index.addPage("zra.zr", "<meta name=\"robots\" content=\"noindex\"><title>Contents</title>"
                            "<p>Motors, relays</p>");
    ASSERT_EQ(index.problem(), std::nullopt);

    PageTable pages;
    WordTable words;
    std::istringstream files(index.filesZr()), wordsIn(index.wordsZr());
    EXPECT_EQ(readFilesTable(files, pages), ReadOutcome::Complete);
    EXPECT_EQ(readWordsTable(wordsIn, words, true), ReadOutcome::Complete);
    EXPECT_EQ(pages.lastRecord(), 4);
    EXPECT_EQ(pages.title(4), "Contents");
    EXPECT_EQ(pages.title(2), "S\xc3\xa9"
                              "curit\xc3\xa9");
    EXPECT_EQ(pages.title(3), "Relays");
    EXPECT_NE(index.wordsZr().find("motor\t1\t2\t\r\n"), std::string::npos) << index.wordsZr();

    const SearchIndex search(pages, words);
    struct Query {
        const char* text;
        std::vector<std::string> files;
    };
    const Query queries[] = {
        {"MOT", {"zr010001.zr", "zr010002.zr"}},
        {"relay", {"zr010003.zr"}},
        {"motor safety", {"zr010002.zr"}},
        {"s\xc3\xa9"
         "cu",
         {"zr010002.zr"}},
    };
    for (const Query& q : queries) {
        const auto listing = search.search(q.text);
        ASSERT_TRUE(listing) << q.text;
        std::vector<std::string> found;
        for (int page : listing->pages)
            found.push_back(search.file(page));
        EXPECT_EQ(found, q.files) << q.text;
    }
}

TEST(CourseIndexTest, TablesOverTheLimitAreNamedNotWritten) {
    CourseIndex pagesOver;
    for (int i = 0; i <= kMaxRecords; ++i)
        pagesOver.addPage("p" + std::to_string(i) + ".zr", "<p>x</p>");
    ASSERT_TRUE(pagesOver.problem());
    EXPECT_NE(pagesOver.problem()->find("12401 pages"), std::string::npos) << *pagesOver.problem();

    CourseIndex wordsOver;
    std::string text;
    for (int i = 0; i <= kMaxRecords; ++i) {
        std::string word = "q"; // no common word begins with q
        for (int n = i; n > 0 || word.size() < 4; n /= 26)
            word += static_cast<char>('a' + n % 26);
        text += word + " ";
    }
    wordsOver.addPage("all.zr", "<p>" + text + "</p>");
    ASSERT_TRUE(wordsOver.problem());
    EXPECT_NE(wordsOver.problem()->find("12401 different words"), std::string::npos);
}
