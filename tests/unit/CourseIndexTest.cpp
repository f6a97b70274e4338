#include "CourseIndex.h"
#include "DataFiles.h"
#include "PageEncoding.h"
#include "PageText.h"
#include "Search.h"
#include "WordRule.h"

#include <gtest/gtest.h>
#include <set>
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
    EXPECT_EQ(
        indexWordsOf("Motor MOTOR motor's motors, S\xc3\xa9"
                     "CURIT\xc3\x89 co-operate it's "
                     "a1b the -dash- \xe2\x82\xac"
                     "uro"),
        (std::vector<std::string>{"motor", "motor", "motor's", "motor", "motors",
                                  "s\xc3\xa9"
                                  "curit\xc3\xa9",
                                  "co-operate", "operate", "it's", "a1b", "-dash", "dash", "uro"}));
}

// Words as a trainee looks for them: possessives by their stem, model numbers and quantities
// whole, every letter Windows-1252 holds, and nothing made of what only looks like a reference.
TEST(CourseIndexTest, WordsKeepStemsModelNumbersAndEveryWindows1252Letter) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"Ohm's law, Kirchhoff's laws, the operator's panel, Ohm\xe2\x80\x99s",
         {"ohm's", "ohm", "law", "kirchhoff's", "kirchhoff", "laws", "operator's", "operator",
          "panel", "ohm's", "ohm"}},
        {"the operators' room, it's, what's", {"operators", "room", "it's", "what's"}},
        {"RS485 24V S7-300 M12 4-20mA IEC61131 PLC",
         {"rs485", "24v", "s7-300", "m12", "4-20ma", "20ma", "iec61131", "plc"}},
        // a compound whole and its parts; a dash written as two hyphens separates
        {"three-phase star-delta push-button software--to x-ray's",
         {"three-phase", "phase", "star-delta", "delta", "push-button", "button", "software",
          "x-ray's", "x-ray", "ray's"}},
        // numbers alone are no word of words.zr, numbers joined into a name are
        {"2024 12-24 -5V 1.5mm 3kW", {"12-24", "-5v", "1.5mm", "5mm", "3kw"}},
        {"\xc5\x93uvre \xc5\x92UVRE \xc5\xa0koda \xc5\xbdilina \xc5\xb8les \xc6\x92oo",
         {"\xc5\x93uvre", "\xc5\x93uvre", "\xc5\xa1koda", "\xc5\xbeilina", "\xc3\xbfles",
          "\xc6\x92oo"}},
        // letters of other scripts in their nearest Latin letters, none for a Chinese word
        {"\xce\xa9mega \xe4\xb8\xad\xe6\x96\x87text Hron\xc4\x8dok", {"omega", "hroncok"}},
        {"&foo; &rsquo; AT&amp;T barrier&x1;", {"barrier"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexWordsOf(c.text), c.words) << c.text;
}

// Pages as authors write them, and the words a reader sees in them: nothing lost after a '<' in a
// script or in the text, no words glued across blocks, references decoded by the whole table.
TEST(CourseIndexTest, PagesGiveTheWordsAReaderSees) {
    struct Case {
        const char* html;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        // a '<' in a script, or a "<script>" string, does not end it: its end tag does
        {"<script>for(i=0;i<n;i++)go();</script><p>bbbword</p><p>cccword</p>",
         {"bbbword", "cccword"}},
        {"<script>if (a < b) run();</script><p>after</p>", {"after"}},
        {"<script>var s = \"<script>\"; var t = '</scripts>';</SCRIPT ><p>after</p>", {"after"}},
        {"<style>a<b{color:red}</style><p>shown</p>", {"shown"}},
        // a '<' that starts no tag is text
        {"<p>I<10 mA here</p>", {"here"}},
        {"<p>when volts < limit <= margin stop</p>", {"volts", "limit", "margin", "stop"}},
        {"<p>list </> stays <!-- a <p>note</p> --> clean <!DOCTYPE x> and <?pi x?> done</p>",
         {"list", "stays", "clean", "done"}},
        // block and table elements separate words, inline ones do not
        {"<dl><dt>Voltage</dt><dd>Electrical pressure</dd></dl>",
         {"voltage", "electrical", "pressure"}},
        {"<h2>Wiring</h2><h3>Earthing</h3><h6>Bonding</h6>", {"wiring", "earthing", "bonding"}},
        {"<blockquote>Quoted</blockquote><figure><img src=a.png><figcaption>Caption</figcaption>"
         "</figure>",
         {"quoted", "caption"}},
        {"<table><caption>Ratings</caption><tr><th>Volts</th><td>Amps</td></tr></table>",
         {"ratings", "volts", "amps"}},
        {"<select><option>Red</option><option>Green</option></select><ul><li>Fuse</li><li>Breaker"
         "</ul>",
         {"red", "green", "fuse", "breaker"}},
        {"<p>Bold<b>face</b> and <em>un</em>der<span>line</span>d</p>", {"boldface", "underlined"}},
        // named references from the whole table; an unknown one is no word
        {"<p>Ohm&rsquo;s &ldquo;law&rdquo;&hellip; 20&deg;C 10&micro;F &plusmn;5 &Omega;m "
         "Stra&szlig;e &Eacute;cole &sect;4 &bull;item</p>",
         {"ohm's", "ohm", "law",
          "10\xc2\xb5"
          "f",
          "stra\xc3\x9f"
          "e",
          "\xc3\xa9"
          "cole",
          "item"}},
        {"<p>&foo; &unknownname; caf&eacute au lait &notit; mega&#150;watt caf&#xE9;s &#0;x</p>",
         {"caf\xc3\xa9", "lait", "mega", "watt", "caf\xc3\xa9s"}},
        // void elements marked data-noindex, and a head without its end tag, hide nothing after
        {"<hr data-noindex><p>kept after rule</p>", {"kept", "after", "rule"}},
        {"<input data-noindex value=x><p>still here</p><br data-noindex/>too",
         {"still", "here", "too"}},
        {"<html><head><meta charset=utf-8><title>T</title><body><p>body words</p>",
         {"body", "words"}},
        {"<head><link rel=x><p>text without head end</p>", {"text", "without", "head", "end"}},
        // what is marked data-noindex ends where a browser ends it
        {"<p data-noindex>Module 7<p>lesson text", {"lesson", "text"}},
        {"<ul><li data-noindex>hidden<li>shown</ul>", {"shown"}},
        {"<div data-noindex><div>inner</div>hidden</div>after", {"after"}},
        {"<nav><script>x='</nav>'</script>menu</nav>content", {"content"}},
        {"<svg><title>Icon</title><text>Label</text></svg>", {"label"}},
    };
    for (const Case& c : cases) {
        const PageText page = readPageText(c.html);
        EXPECT_EQ(indexWordsOf(page.text), c.words) << c.html << "\ntext: " << page.text;
    }
}

// The title: the first <title> when it holds anything, else the first heading of any level; a
// picture's own <title> is no page title.
TEST(CourseIndexTest, TheTitleIsTheFirstTitleElseTheFirstHeading) {
    struct Case {
        const char* html;
        const char* title;
    };
    const Case cases[] = {
        {"<p>x</p><h2>Second <em>level</em></h2><h1>Later</h1>", "Second level"},
        {"<title> \n </title><h3>Fallback</h3>", "Fallback"},
        {"<title></title><h6>Small</h6>", "Small"},
        {"<svg><title>Icon</title></svg><h1>Real</h1>", "Real"},
        {"<svg><title>Icon</title></svg><title>Page</title>", "Page"},
        {"<title>First</title><title>Second</title>", "First"},
        {"<title>A <b>tag</b> &amp; more</title><h1>H</h1>", "A <b>tag</b> & more"},
        {"<nav><h1>Menu</h1></nav><h2>Lesson</h2>", "Lesson"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readPageText(c.html).title, c.title) << c.html;
}

// The page's bytes as it declares them: a byte order mark first, then its <meta>; a stray byte is
// replaced and does not change how the rest is read.
TEST(CourseIndexTest, ThePageIsReadInTheEncodingItDeclares) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const std::string longStyle = "<style>" + std::string(2000, ' ') + "</style>";
    const Case cases[] = {
        {"<meta charset=\"utf-8\"><p>Mixed caf\xc3\xa9 and na\xefve</p>",
         "Mixed caf\xc3\xa9 and na\xef\xbf\xbdve"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
         "<p>\xc3\xa9t\xc3\xa9</p>",
         "\xc3\x83\xc2\xa9t\xc3\x83\xc2\xa9"},
        {"<head><title>x</title>" + longStyle +
             "<META CHARSET=ISO-8859-1></head><p>caf\xc3\xa9</p>",
         "caf\xc3\x83\xc2\xa9"},
        {"<meta charset=latin1><p>caf\xe9 \x80 \x9c</p>", "caf\xc3\xa9 \xe2\x82\xac \xc5\x93"},
        {"\xef\xbb\xbf<meta charset=windows-1252><p>caf\xc3\xa9</p>", "caf\xc3\xa9"},
        {std::string("\xff\xfe<\0p\0>\0\xe9\0t\0\xe9\0", 14), "\xc3\xa9t\xc3\xa9"},
        {std::string("\xfe\xff\0<\0p\0>\0\xe9\0t\0\xe9", 14), "\xc3\xa9t\xc3\xa9"},
        // no declaration: by the bytes, as before
        {"<p>caf\xc3\xa9</p>", "caf\xc3\xa9"},
        {"<p>caf\xe9</p>", "caf\xc3\xa9"},
        // a declaration in the body is not the page's
        {"<p>x</p><meta charset=windows-1252><p>caf\xc3\xa9</p>", "x caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        const PageEncoding encoding = pageEncodingOf(c.bytes);
        EXPECT_EQ(readPageText(decodePage(c.bytes, encoding)).text, c.text) << c.bytes;
    }

    CourseIndex index;
    index.addPage("koi.zr", "<meta charset=\"koi8-r\"><title>caf\xc3\xa9</title>");
    ASSERT_EQ(index.notes().size(), 1u);
    EXPECT_NE(index.notes()[0].find("koi.zr declares the encoding \"koi8-r\""), std::string::npos)
        << index.notes()[0];
    EXPECT_EQ(index.filesZr(), "1\tkoi.zr\tcaf\xe9\r\n");
}

// Which files can be pages: names files.zr can hold and the viewer can ask for, and text.
TEST(CourseIndexTest, FilesThatCannotBePagesAreNamed) {
    const struct {
        const char* name;
        bool page;
    } names[] = {
        {"zr010001.zr", true},      {"UPPER.ZR", true},      {"caf\xc3\xa9.zr", true},
        {"\xc5\x92uvre.zr", true},  {"100%.zr", true},       {"a b.zr", true},
        {"\xe4\xb8\xad.zr", false}, {"tab\there.zr", false}, {"line\nend.zr", false},
        {"cr\r.zr", false},         {"a#b.zr", false},       {"a?b.zr", false},
        {"a\\b.zr", false},         {"a%41.zr", false},      {"caf\xe9.zr", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(!pageNameProblem(n.name).has_value(), n.page) << n.name;
    EXPECT_NE(pageNameProblem("\xe4\xb8\xad.zr")->find("\xe4\xb8\xad"), std::string::npos);

    const struct {
        std::string bytes;
        bool binary;
    } files[] = {
        {"<p>page</p>\r\n", false},
        {"<p>page</p>\x1a", false},
        {std::string("\xff\xfe<\0p\0>\0", 8), false},
        {"\x89PNG\r\n\x1a\n" + std::string(8, '\0'), true},
        {std::string("PK\x03\x04\x14\0", 6), true},
        {"<p>a\x01page</p>", true},
        {std::string(2000, 'x') + '\0', false}, // only the first bytes are looked at
    };
    for (const auto& f : files)
        EXPECT_EQ(looksBinary(f.bytes), f.binary) << f.bytes;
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

// More pages than files.zr holds is named and nothing written; more words than words.zr holds
// keeps the most useful: title words, then words on more pages, then words used more often, then
// the first in letter order.
TEST(CourseIndexTest, OverTheLimitPagesAreNamedAndTheMostUsefulWordsKept) {
    CourseIndex pagesOver;
    for (int i = 0; i <= kMaxRecords; ++i)
        pagesOver.addPage("p" + std::to_string(i) + ".zr", "<p>x</p>");
    ASSERT_TRUE(pagesOver.problem());
    EXPECT_NE(pagesOver.problem()->find("12,401 pages; files.zr holds at most 12,400"),
              std::string::npos)
        << *pagesOver.problem();

    // 12,400 words used once on one page, and four more useful ones
    CourseIndex wordsOver;
    std::vector<std::string> once;
    std::string text;
    for (int i = 0; i < kMaxRecords; ++i) {
        std::string word = "q"; // no common word begins with q
        for (int n = i; n > 0 || word.size() < 4; n /= 26)
            word += static_cast<char>('a' + n % 26);
        once.push_back(word);
        text += word + " ";
    }
    std::sort(once.begin(), once.end());
    wordsOver.addPage("all.zr", "<title>Qtitle</title><p>" + text + " qshared qoften qoften</p>");
    wordsOver.addPage("other.zr", "<title>Other</title><p>qshared</p>");
    EXPECT_EQ(wordsOver.problem(), std::nullopt);
    EXPECT_EQ(wordsOver.wordsFound(), kMaxRecords + 4);
    EXPECT_EQ(wordsOver.wordCount(), kMaxRecords);
    ASSERT_TRUE(wordsOver.wordsLeftOut());
    EXPECT_NE(wordsOver.wordsLeftOut()->find("12,404 different words, more than the 12,400 "
                                             "words.zr holds: 4 were left out"),
              std::string::npos)
        << *wordsOver.wordsLeftOut();

    WordTable words;
    std::istringstream in(wordsOver.wordsZr());
    EXPECT_EQ(readWordsTable(in, words, true), ReadOutcome::Complete);
    std::set<std::string> written;
    for (int n = 1; n <= words.lastRecord(); ++n)
        written.insert(words.word(n));
    EXPECT_EQ(written.size(), static_cast<std::size_t>(kMaxRecords));
    for (const char* kept : {"qtitle", "other", "qshared", "qoften", "qaaa"})
        EXPECT_TRUE(written.count(kept)) << kept;
    for (std::size_t last = once.size() - 4; last < once.size(); ++last)
        EXPECT_FALSE(written.count(once[last])) << once[last];
    EXPECT_TRUE(written.count(once[once.size() - 5]));
}
