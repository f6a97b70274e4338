/*
 * Checks the handling of a request's head and the writing of an answer's. For a request, headEnd
 * finds where the head stops, emptyLinesBefore counts what stands in front of it, withCrlfLineEnds
 * evens out its line ends and escapedForLog makes its text fit for one log line. For an answer,
 * fields are set one by one and writeHead turns them into text.
 */
#include "RequestHead.h"
#include "CourseAnswer.h"

#include <gtest/gtest.h>

using namespace halcyra;

TEST(RequestHead, EndsAtTheEmptyLineWhateverTheLineEnds) {
    struct Case {
        std::string bytes;
        std::size_t end; // npos: not arrived yet
    };
    const std::size_t none = std::string::npos;
    // The end is the offset just past the empty line: 14 + 2 + 7 + 2 + 2 = 27 in the first case.
    // In the pipelined case it is 18, where the next request starts.
    const Case cases[] = {
        {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", 27},
        {"GET / HTTP/1.1\nHost: a\n\n", 24},
        {"GET / HTTP/1.1\r\nHost: a\n\r\n", 26},
        {"GET / HTTP/1.1\nHost: a\r\n\n", 25},
        {"GET / HTTP/1.1\r\n\r\nGET /next", 18}, // a pipelined request follows
        {"GET / HTTP/1.1\r\nHost: a\r\n\r", none},
        {"GET / HTTP/1.1\r\nHost: a\r\n", none},
        {"GET / HTTP/1.1\r\nHost: a\r\r\n", none}, // a bare CR ends no line
        {"", none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headEnd(c.bytes), c.end) << c.bytes;
}

// A head that arrives a byte at a time is found when its last byte comes, looked for from where
// the search stopped before.
TEST(RequestHead, FoundAcrossPiecesThatSplitTheEmptyLine) {
    for (const std::string head : {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", "GET /\nHost: a\n\n"}) {
        std::string bytes;
        std::size_t end = std::string::npos, scanned = 0;
        for (const char c : head) {
            ASSERT_EQ(end, std::string::npos) << head;
            bytes += c;
            // scanned is the size before this byte, yet the empty line began earlier, so headEnd
            // has to look back past scanned to see it whole.
            end = headEnd(bytes, scanned);
            scanned = bytes.size();
        }
        EXPECT_EQ(end, head.size()) << head;
    }
}

TEST(RequestHead, EmptyLinesBeforeARequestAndBareLineFeeds) {
    // The result counts bytes, not lines: CR LF and LF are two empty lines but 3 bytes.
    EXPECT_EQ(emptyLinesBefore("\r\n\nGET"), 3u);
    EXPECT_EQ(emptyLinesBefore("GET"), 0u);
    EXPECT_EQ(emptyLinesBefore("\r\n"), 2u);
    EXPECT_EQ(withCrlfLineEnds("GET / HTTP/1.1\nHost: a\r\n\n"),
              "GET / HTTP/1.1\r\nHost: a\r\n\r\n");
    EXPECT_EQ(withCrlfLineEnds("\n"), "\r\n");
    EXPECT_EQ(withCrlfLineEnds("GET / HTTP/1.1\r\nHost: a\r\n\r\n"),
              "GET / HTTP/1.1\r\nHost: a\r\n\r\n");
    EXPECT_EQ(withCrlfLineEnds("GET / HTTP/1.1\r\nHost: a\n\r\n"),
              "GET / HTTP/1.1\r\nHost: a\r\n\r\n");
}

TEST(RequestHead, LogLinesCannotBeForgedNorReachTheTerminal) {
    // The NUL case gives its length, 9, because a string made from the bare literal would end at
    // the NUL. Some literals are split because a hexadecimal escape would take in the "b" or "3"
    // that follows.
    const std::pair<std::string, std::string> cases[] = {
        {"GET /zr_cbt/zr/zra.zr", "GET /zr_cbt/zr/zra.zr"},
        {"GET /a\r\nGET /forged 200", "GET /a\\x0D\\x0AGET /forged 200"},
        {"GET /\x1b[31mred", "GET /\\x1B[31mred"},
        {std::string("GET /\0nul", 9), "GET /\\x00nul"},
        {"GET /\x7f", "GET /\\x7F"},
        {"GET /a\\x0A", "GET /a\\x5Cx0A"}, // a backslash cannot pose as an escape
        {"GET /\xc3\x9c"
         "bung 1.zr",
         "GET /\xc3\x9c"
         "bung 1.zr"}, // UTF-8 kept readable
        {"GET /\xe8\xaa\xb2", "GET /\xe8\xaa\xb2"},
        {"GET /\xc2\x9b"
         "31m",
         "GET /\\xC2\\x9B31m"},                        // a C1 control: CSI
        {"GET /\xe9t\xe9", "GET /\\xE9t\\xE9"},        // not UTF-8
        {"GET /\xc0\xaf", "GET /\\xC0\\xAF"},          // an overlong form
        {"GET /\xed\xa0\x80", "GET /\\xED\\xA0\\x80"}, // a surrogate
        {"GET /\xe8\xaa", "GET /\\xE8\\xAA"},          // cut short
    };
    for (const auto& [text, logged] : cases)
        EXPECT_EQ(escapedForLog(text), logged) << logged;
}

TEST(AnswerHead, WrittenAsItsFieldsAreSet) {
    namespace http = boost::beast::http;
    Answer answer(http::status::ok);
    answer.set(http::field::content_type, "text/html");
    answer.set(http::field::etag, "\"1-2\"");
    // The field moves to the end: Content-Type is written after ETag.
    answer.set(http::field::content_type, "image/png"); // set again: in place of the first
    answer.content_length(0);
    answer.content_length(1234567890123);
    // writeHead replaces what the string held, here and again for the second answer.
    std::string head = "what was there before";
    answer.writeHead(head);
    EXPECT_EQ(head, "HTTP/1.1 200 OK\r\nETag: \"1-2\"\r\nContent-Type: image/png\r\n"
                    "Content-Length: 1234567890123\r\n\r\n");
    Answer refused(http::status::range_not_satisfiable);
    refused.content_length(0);
    refused.keep_alive(false);
    refused.writeHead(head);
    EXPECT_EQ(head, "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\n"
                    "Connection: close\r\n\r\n");
}
