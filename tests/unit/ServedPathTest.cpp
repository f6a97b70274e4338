#include "ServedPath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace halcyra;
namespace fs = std::filesystem;

class ServedPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("served-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "course/zr_cbt/zr/zr");
        std::ofstream(base / "course/zr_cbt/zr/zra.zr") << "contents";
        std::ofstream(base / "course/zr_cbt/zr/zr/title.avi") << "video";
        std::ofstream(base / "course/zr_cbt/zr/100%.zr") << "percent";
        std::ofstream(base / "secret.txt") << "secret";
        fs::create_symlink(base / "secret.txt", base / "course/zr_cbt/zr/link.zr");
        root = base / "course";
    }
    void TearDown() override { fs::remove_all(base); }
    fs::path base, root;
};

TEST_F(ServedPathTest, FilesInsideTheFolder) {
    EXPECT_EQ(resolveServedPath(root, "/zr_cbt/zr/zra.zr"),
              fs::canonical(root / "zr_cbt/zr/zra.zr"));
    // the title video's address keeps its double slash
    EXPECT_EQ(resolveServedPath(root, "/zr_cbt/zr//zr/title.avi"),
              fs::canonical(root / "zr_cbt/zr/zr/title.avi"));
    // The path arrives decoded once: a "%" in it is part of the name, never decoded again.
    EXPECT_EQ(resolveServedPath(root, "/zr_cbt/zr/100%.zr"),
              fs::canonical(root / "zr_cbt/zr/100%.zr"));
    EXPECT_FALSE(resolveServedPath(root, "/zr_cbt/zr/zr%61.zr"));
}

TEST_F(ServedPathTest, NothingOutsideTheFolder) {
    for (const char* p :
         {"/../secret.txt", "/zr_cbt/../../secret.txt", "/%2e%2e/secret.txt", "/zr_cbt/zr/link.zr",
          "/zr_cbt/zr/..%2f..%2f..%2fsecret.txt", "/zr_cbt\\..\\..\\secret.txt", "/zr_cbt/zr", "/",
          "", "zr_cbt/zr/zra.zr", "/zr_cbt/zr/zra.zr%00.txt", "/zr_cbt/zr/missing.zr", "/%zz"})
        EXPECT_FALSE(resolveServedPath(root, p)) << p;
    EXPECT_FALSE(resolveServedPath(root, std::string_view("/zr_cbt/zr/zra.zr\0.txt", 23)));
}

TEST(ServedPath, ContentTypes) {
    // No charset is forced on pages: the page's own declaration decides.
    EXPECT_EQ(contentTypeFor("a/zra.zr"), "text/html");
    EXPECT_EQ(contentTypeFor("a/notes.txt"), "text/plain");
    EXPECT_EQ(contentTypeFor("c01/fig0101.avi"), "video/x-msvideo");
    EXPECT_EQ(contentTypeFor("c01/v01intro.wav"), "audio/wav");
    EXPECT_EQ(contentTypeFor("c01/pic1.PNG"), "image/png");
    EXPECT_EQ(contentTypeFor("x.bin"), "application/octet-stream");
}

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
                          {"x127.0.0.1:8080", false}};
    for (const Case& c : cases)
        EXPECT_EQ(isOwnHost(c.host, 8080), c.answered) << c.host;
    EXPECT_FALSE(isOwnHost("127.0.0.1:0", 0));
}
