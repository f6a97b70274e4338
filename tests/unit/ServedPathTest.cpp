/*
 * Checks how a request turns into an answer: the target is split and decoded, its path is resolved
 * to a file inside the course folder, the host is compared with the server's own names, and the
 * content type, dates, entity tags and byte ranges are worked out. Only the tests built on the
 * fixture create files; the others are tables of literal inputs and expected results. The order of
 * decoding matters across them: parseRequestTarget decodes a target exactly once, and
 * resolveServedPath takes the result as a literal name. The conditional and range tests share one
 * notion of a file's version, its size and modification time, from which both the tag and the date
 * are made.
 */
#include "ServedPath.h"
#include "FileAnswer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace halcyra;
namespace fs = std::filesystem;

// Gives each test a fresh folder tree on disk, with a served folder and a file beside it that must
// stay out of reach. The refusals mean something only because that file really exists: a path that
// climbs out would find it.
class ServedPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process reuse the name, so the tree is cleared here as well as in TearDown, in case an
        // earlier run that had the same id was cut short.
        base = fs::temp_directory_path() / ("served-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "course/zr_cbt/zr/zr");
        // Each stream is a temporary, so the file is written and closed by the end of its
        // statement, before a test looks for it.
        std::ofstream(base / "course/zr_cbt/zr/zra.zr") << "contents";
        std::ofstream(base / "course/zr_cbt/zr/zr/title.avi") << "video";
        std::ofstream(base / "course/zr_cbt/zr/100%.zr") << "percent";
        std::ofstream(base / "secret.txt") << "secret";
        // The link's name lies inside the served folder but its target does not, so a check of the
        // path's text alone would let it through.
        fs::create_symlink(base / "secret.txt", base / "course/zr_cbt/zr/link.zr");
        root = base / "course";
    }
    // remove_all deletes the symbolic link itself and does not follow it.
    void TearDown() override { fs::remove_all(base); }
    // Tests hand only root to the resolver; base is its parent and holds the file outside.
    fs::path base, root;
};

// Expected paths go through canonical because the temporary folder may itself be reached through a
// link, and the resolver's result is compared in its resolved form.
TEST_F(ServedPathTest, FilesInsideTheFolder) {
    EXPECT_EQ(resolveServedPath(root, "/zr_cbt/zr/zra.zr"),
              fs::canonical(root / "zr_cbt/zr/zra.zr"));
    // the title video's address keeps its double slash
    EXPECT_EQ(resolveServedPath(root, "/zr_cbt/zr//zr/title.avi"),
              fs::canonical(root / "zr_cbt/zr/zr/title.avi"));
    // The path arrives decoded once: a "%" in it is part of the name, never decoded again.
    EXPECT_EQ(resolveServedPath(root, "/zr_cbt/zr/100%.zr"),
              fs::canonical(root / "zr_cbt/zr/100%.zr"));
    // %61 is the letter a, so decoding a second time would turn this name into zra.zr, which
    // exists, and the path would wrongly resolve.
    EXPECT_FALSE(resolveServedPath(root, "/zr_cbt/zr/zr%61.zr"));
}

// Besides ways of climbing out, the list holds paths that name no servable file: a folder, the
// root, an empty path, one without its leading slash and a missing file. Escapes such as %2e stay
// literal here, as the path counts as already decoded.
TEST_F(ServedPathTest, NothingOutsideTheFolder) {
    for (const char* p :
         {"/../secret.txt", "/zr_cbt/../../secret.txt", "/%2e%2e/secret.txt", "/zr_cbt/zr/link.zr",
          "/zr_cbt/zr/..%2f..%2f..%2fsecret.txt", "/zr_cbt\\..\\..\\secret.txt", "/zr_cbt/zr", "/",
          "", "zr_cbt/zr/zra.zr", "/zr_cbt/zr/zra.zr%00.txt", "/zr_cbt/zr/missing.zr", "/%zz"})
        EXPECT_FALSE(resolveServedPath(root, p)) << p;
    // The length is passed explicitly because a view made from the bare literal would end at the
    // null and name the existing zra.zr. The 23 characters are the whole array, its closing null
    // included; a larger number would read past it.
    EXPECT_FALSE(resolveServedPath(root, std::string_view("/zr_cbt/zr/zra.zr\0.txt", 23)));
}

TEST(ServedPath, ContentTypes) {
    // No charset is forced on pages: the page's own declaration decides.
    EXPECT_EQ(contentTypeFor("a/zra.zr"), "text/html");
    EXPECT_EQ(contentTypeFor("a/notes.txt"), "text/plain");
    EXPECT_EQ(contentTypeFor("c01/fig0101.avi"), "video/x-msvideo");
    EXPECT_EQ(contentTypeFor("c01/v01intro.wav"), "audio/wav");
    // Extensions are compared without regard to case, and one that is not known gives
    // application/octet-stream, as in the next check.
    EXPECT_EQ(contentTypeFor("c01/pic1.PNG"), "image/png");
    EXPECT_EQ(contentTypeFor("x.bin"), "application/octet-stream");
    const std::pair<const char*, const char*> media[] = {{"a/manual.pdf", "application/pdf"},
                                                         {"c01/clip.mp4", "video/mp4"},
                                                         {"c01/talk.MP3", "audio/mpeg"},
                                                         {"c01/clip.webm", "video/webm"},
                                                         {"data/quiz.json", "application/json"}};
    for (const auto& [file, type] : media)
        EXPECT_EQ(contentTypeFor(file), type) << file;
    // What web course packages hold besides: module scripts, XML, fonts, pictures, media, captions.
    const std::pair<const char*, const char*> packages[] = {
        {"app/main.mjs", "text/javascript"}, {"app/core.wasm", "application/wasm"},
        {"imsmanifest.xml", "text/xml"},     {"page.xhtml", "application/xhtml+xml"},
        {"font.woff2", "font/woff2"},        {"pic.webp", "image/webp"},
        {"favicon.ico", "image/x-icon"},     {"talk.ogg", "audio/ogg"},
        {"talk.m4a", "audio/x-m4a"},         {"clip.vtt", "text/vtt"}};
    for (const auto& [file, type] : packages)
        EXPECT_EQ(contentTypeFor(file), type) << file;
    // From a request's path: the extension of its last name, the dot it may begin with not counted.
    const std::pair<const char*, const char*> paths[] = {
        {"/zr_cbt/zr/pic1.PNG", "image/png"},
        {"/zr_cbt/zr/zra.zr", "text/html"},
        {"/media.d/readme", "application/octet-stream"},
        {"/zr_cbt/.png", "application/octet-stream"},
        {"/zr_cbt/.hidden.css", "text/css"},
        {"/zr_cbt/file.", "application/octet-stream"},
        {"/zr_cbt/file.averyveryverylongextension", "application/octet-stream"},
        {"", "application/octet-stream"}};
    // In /media.d/readme the dot belongs to a folder, so the file has no extension. /zr_cbt/.png
    // has only its leading dot and counts as having none either, while .hidden.css has a second
    // dot and is a style sheet.
    for (const auto& [path, type] : paths)
        EXPECT_EQ(contentTypeOf(path), type) << path;
}

// A target is either a path or an absolute http address. The query is dropped, the path is decoded
// once, and an absolute address also yields its authority, with "/" as the path when it has none.
TEST(ServedPath, RequestTargetsTakenApart) {
    struct Case {
        const char* target;
        std::optional<std::string> path;      // nothing: the target is refused
        std::optional<std::string> authority; // only for the absolute form
    };
    // An escape that is incomplete or not hexadecimal is kept as written rather than refused.
    // Decoding may also produce dots, as in "/a..", since keeping paths inside the folder is
    // resolveServedPath's task. The literal with \x9c is split before "bung" because the b would
    // otherwise be read as another hexadecimal digit.
    const Case cases[] = {
        {"/zr_cbt/zr/zra.zr", "/zr_cbt/zr/zra.zr", {}},
        {"/zr_cbt/zr/zra.zr?x=1&y=%41", "/zr_cbt/zr/zra.zr", {}},
        {"/zr_cbt/zr/100%25.zr", "/zr_cbt/zr/100%.zr", {}},
        {"/zr_cbt/zr/%2541.zr", "/zr_cbt/zr/%41.zr", {}}, // decoded once
        {"/%C3%9Cbung%201.zr",
         "/\xc3\x9c"
         "bung 1.zr",
         {}},
        {"/100%.zr", "/100%.zr", {}}, // a lone % stays
        {"/a%4", "/a%4", {}},
        {"/a%zz", "/a%zz", {}},
        {"/a%2e%2E", "/a..", {}},
        {"http://127.0.0.1:8080/zr_cbt/zr/zra.zr", "/zr_cbt/zr/zra.zr", "127.0.0.1:8080"},
        {"HTTP://localhost:8080/a%20b?q", "/a b", "localhost:8080"},
        {"http://127.0.0.1:8080", "/", "127.0.0.1:8080"},
        {"http://127.0.0.1:8080?q", "/", "127.0.0.1:8080"},
        {"http://user@127.0.0.1:8080/", {}, {}},
        {"https://127.0.0.1:8080/", {}, {}},
        {"http:///zra.zr", {}, {}},
        {"*", {}, {}},
        {"127.0.0.1:8080", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        const auto parsed = parseRequestTarget(c.target);
        // ASSERT ends the test at the first mismatch, so past this point both sides have a value
        // or neither has, and c.path can be dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.path.has_value()) << c.target;
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->path, *c.path) << c.target;
        EXPECT_EQ(parsed->authority, c.authority) << c.target;
    }
}

// The host must match as a whole, port included: a missing port, another port, a longer name or a
// trailing dot is refused. Letter case does not matter.
TEST(ServedPath, OnlyRequestsNamingTheServerItselfAreAnswered) {
    struct Case {
        const char* host;
        bool answered;
    };
    const Case cases[] = {{"127.0.0.1:8080", true},
                          {"localhost:8080", true},
                          {"127.0.0.1:8081", false},
                          {"127.0.0.1", false},
                          {"attacker.example:8080", false},
                          {"127.0.0.1.example:8080", false},
                          {"", false},
                          {":8080", false},
                          {"x127.0.0.1:8080", false},
                          {"LOCALHOST:8080", true},
                          {"LocalHost:8080", true},
                          {"localhost.:8080", false}};
    for (const Case& c : cases)
        EXPECT_EQ(isOwnHost(c.host, 8080), c.answered) << c.host;
    // Port 0 is refused even though the host names the same number.
    EXPECT_FALSE(isOwnHost("127.0.0.1:0", 0));
}

// A classroom server on the school's network also answers to its address, any address written as
// numbers (which no other site's name can stand for) and the machine's name in any domain.
TEST(ServedPath, AServerOnTheNetworkAnswersToItsAddressAndName) {
    // The last value is what admits numeric addresses other than the listed one; the loopback case
    // below passes false.
    const ServerNames names{8080, {"192.168.10.5", "courses"}, true};
    struct Case {
        const char* host;
        bool answered;
    };
    // A numeric address must be well formed: 300 exceeds 255, 1.2.3 has three parts, 01 has a
    // leading zero and the last row lacks its closing bracket. The machine's name may be followed
    // by a dot and a domain, so "courses." with nothing after the dot fails, as does "coursesx".
    const Case cases[] = {{"192.168.10.5:8080", true},       {"10.0.0.7:8080", true},
                          {"[2001:db8::7]:8080", true},      {"COURSES:8080", true},
                          {"courses.school.lan:8080", true}, {"127.0.0.1:8080", true},
                          {"192.168.10.5:8081", false},      {"attacker.example:8080", false},
                          {"courses.:8080", false},          {"coursesx.school.lan:8080", false},
                          {"300.1.2.3:8080", false},         {"1.2.3:8080", false},
                          {"01.2.3.4:8080", false},          {"[2001:db8::7:8080", false}};
    for (const Case& c : cases)
        EXPECT_EQ(isOwnHost(c.host, names), c.answered) << c.host;
    // On the loopback, the address served on and nothing else beside the loopback's names.
    const ServerNames loopback{8080, {"127.0.0.2"}, false};
    EXPECT_TRUE(isOwnHost("127.0.0.2:8080", loopback));
    // The same host is answered in the table above; only the network setting and the listed names
    // differ.
    EXPECT_FALSE(isOwnHost("10.0.0.7:8080", loopback));
}

TEST(FileAnswer, HttpDatesInTheirThreeForms) {
    // 784111777 is Sun, 06 Nov 1994 08:49:37 GMT.
    EXPECT_EQ(httpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(httpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
    // 2000 is a leap year because it divides by 400, though it is a century year.
    EXPECT_EQ(httpDate(951782400), "Tue, 29 Feb 2000 00:00:00 GMT");
    EXPECT_EQ(httpDate(86399), "Thu, 01 Jan 1970 23:59:59 GMT");
    // Times before 1970 need division rounding down: -1 is day -1 at second 86399, whereas
    // rounding toward zero would give day 0 with a negative time.
    EXPECT_EQ(httpDate(-1), "Wed, 31 Dec 1969 23:59:59 GMT");
    EXPECT_EQ(httpDate(253402300799), "Fri, 31 Dec 9999 23:59:59 GMT");
    // One second past the four-digit years, the year simply grows to five digits.
    EXPECT_EQ(httpDate(253402300800), "Sat, 01 Jan 10000 00:00:00 GMT");
    struct Case {
        const char* text;
        // An optional is needed because 0 is a valid time, as the 1970 row shows, and cannot stand
        // for failure.
        std::optional<std::int64_t> seconds;
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"Tue, 29 Feb 2000 00:00:00 GMT", 951782400},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Wed, 30 Feb 2000 00:00:00 GMT", std::nullopt}, // no such day
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sun, 06 Foo 1994 08:49:37 GMT", std::nullopt},
        {"06 Nov 1994 08:49:37 GMT", std::nullopt}, // no week day
        {"Sun, 06 Nov 1994 GMT", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 GMT trailing", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseHttpDate(c.text), c.seconds) << c.text;
}

TEST(FileAnswer, AnUnchangedFileIsNotSentAgain) {
    // The last two values are the same moment, in whole seconds and in nanoseconds. The date is
    // made from the seconds and the tag from the finer value.
    const FileVersion v{1000, 784111777, 784111777123456789};
    const std::string tag = entityTag(v);
    const std::string date = httpDate(v.modifiedSeconds);
    using Opt = std::optional<std::string_view>;
    struct Case {
        Opt ifNoneMatch, ifModifiedSince;
        bool notModified;
    };
    // The rows hold views, so these strings need names that outlive the table; a view of a
    // temporary would dangle.
    const std::string weak = "W/" + tag, listed = "\"other\", " + tag;
    const Case cases[] = {
        {tag, std::nullopt, true},
        {weak, std::nullopt, true}, // If-None-Match compares weakly
        {listed, std::nullopt, true},
        {"*", std::nullopt, true},
        {"\"other\"", std::nullopt, false},
        {std::nullopt, date, true},
        {std::nullopt, "Sun, 06 Nov 1994 08:49:38 GMT", true},
        {std::nullopt, "Sun, 06 Nov 1994 08:49:36 GMT", false},
        {std::nullopt, "not a date", false},
        {"\"other\"", date, false}, // If-None-Match decides alone
        {std::nullopt, std::nullopt, false},
    };
    // A date matches when it is the file's second or later: 08:49:38 means unchanged, 08:49:36
    // means changed. A date that cannot be read counts as absent, so the file is sent.
    for (const Case& c : cases)
        EXPECT_EQ(isNotModified(c.ifNoneMatch, c.ifModifiedSince, v), c.notModified)
            << (c.ifNoneMatch ? *c.ifNoneMatch : "-") << " / "
            << (c.ifModifiedSince ? *c.ifModifiedSince : "-");
    // The size and the time in hexadecimal.
    EXPECT_EQ(tag, "\"3e8-ae1b981c3a4d715\"");
    // Numbers carry no leading zeros. The negative time in the next check is written as an
    // unsigned 64-bit number, so -5 ends in fffb.
    EXPECT_EQ(entityTag({0, 0, 0}), "\"0-0\"");
    EXPECT_EQ(entityTag({16, 0, -5}), "\"10-fffffffffffffffb\"");
    // Another size or time is another version.
    EXPECT_NE(entityTag({1001, v.modifiedSeconds, v.modifiedTicks}), tag);
    // One tick more leaves the HTTP date the same, so only the tag can tell these two versions
    // apart.
    EXPECT_NE(entityTag({v.size, v.modifiedSeconds, v.modifiedTicks + 1}), tag);
}

// Valid positions run from 0 to 9999999. An end past that is cut back, and "-5" means the last
// five bytes, from 10000000 - 5 = 9999995. A start at or past the size is unsatisfiable, even when
// the number is too large for 64 bits. A header that is malformed, uses another unit or asks for
// several ranges is ignored, and the whole file is sent.
TEST(FileAnswer, RangesOfATenMillionByteFile) {
    const FileVersion v{10000000, 784111777, 42};
    using K = RangeAnswer::Kind;
    const std::string tag = entityTag(v);
    struct Case {
        // Owned strings rather than views, because some rows build their text in place.
        std::string range;
        std::optional<std::string> ifRange;
        K kind;
        // Compared only for rows that expect a part; the others leave them at zero.
        std::uint64_t first = 0, last = 0;
    };
    const Case cases[] = {
        {"bytes=2-5", {}, K::Part, 2, 5},
        {"bytes=0-", {}, K::Part, 0, 9999999},
        {"bytes=9999990-20000000", {}, K::Part, 9999990, 9999999},
        {"bytes=-5", {}, K::Part, 9999995, 9999999},
        {"bytes=-20000000", {}, K::Part, 0, 9999999},
        {"BYTES = 7-7", {}, K::Part, 7, 7},
        {"bytes=3-4,", {}, K::Part, 3, 4}, // an empty list element
        {"bytes=20000000-30000000", {}, K::Unsatisfiable},
        {"bytes=10000000-", {}, K::Unsatisfiable},
        {"bytes=-0", {}, K::Unsatisfiable},
        {"bytes=99999999999999999999999-", {}, K::Unsatisfiable},
        {"items=0-5", {}, K::Whole},
        {"bytes=5-2", {}, K::Whole},
        {"bytes=0-1,5-6", {}, K::Whole},
        {"bytes=a-b", {}, K::Whole},
        {"bytes=-", {}, K::Whole},
        {"bytes=", {}, K::Whole},
        {"bytes 0-5", {}, K::Whole},
        {"bytes=0-5", tag, K::Part, 0, 5},
        {"bytes=0-5", "\"other\"", K::Whole},
        {"bytes=0-5", "W/" + tag, K::Whole}, // a weak tag never allows a part
        {"bytes=0-5", httpDate(v.modifiedSeconds), K::Part, 0, 5},
        {"bytes=0-5", httpDate(v.modifiedSeconds - 1), K::Whole},
        {"bytes=0-5", "not a validator", K::Whole},
    };
    for (const Case& c : cases) {
        const auto ifRange = c.ifRange ? std::optional<std::string_view>(*c.ifRange) : std::nullopt;
        const RangeAnswer a = answerRange(c.range, ifRange, v);
        EXPECT_EQ(a.kind, c.kind) << c.range << " / " << c.ifRange.value_or("-");
        // Positions are compared only when both kinds are parts, so a wrong kind is reported once,
        // without misleading numbers.
        if (c.kind == K::Part && a.kind == K::Part) {
            EXPECT_EQ(a.first, c.first) << c.range;
            EXPECT_EQ(a.last, c.last) << c.range;
        }
    }
    // Nothing of an empty file can be sent in part.
    EXPECT_EQ(answerRange("bytes=0-", std::nullopt, {}).kind, K::Unsatisfiable);
    // With a size of zero, even the last byte does not exist, so a suffix range fails just as a
    // start at 0 does.
    EXPECT_EQ(answerRange("bytes=-1", std::nullopt, {}).kind, K::Unsatisfiable);
}
