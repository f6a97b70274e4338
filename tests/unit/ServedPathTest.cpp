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
        std::ofstream(base / "secret.txt") << "secret";
        fs::create_symlink(base / "secret.txt", base / "course/zr_cbt/zr/link.zr");
        root = base / "course";
    }
    void TearDown() override { fs::remove_all(base); }
    fs::path base, root;
};

TEST_F(ServedPathTest, FilesInsideTheFolder) {
    EXPECT_EQ(resolveServedPath(root, "/zr_cbt/zr/zra.zr"), fs::canonical(root / "zr_cbt/zr/zra.zr"));
    // the title video's address keeps its double slash
    EXPECT_EQ(resolveServedPath(root, "/zr_cbt/zr//zr/title.avi"),
              fs::canonical(root / "zr_cbt/zr/zr/title.avi"));
    EXPECT_EQ(resolveServedPath(root, "/zr_cbt/zr/zr%61.zr?x=1"), fs::canonical(root / "zr_cbt/zr/zra.zr"));
}

TEST_F(ServedPathTest, NothingOutsideTheFolder) {
    for (const char* p : {"/../secret.txt", "/zr_cbt/../../secret.txt", "/%2e%2e/secret.txt",
                          "/zr_cbt/zr/link.zr", "/zr_cbt/zr/..%2f..%2f..%2fsecret.txt",
                          "/zr_cbt\\..\\..\\secret.txt", "/zr_cbt/zr", "/", "", "zr_cbt/zr/zra.zr",
                          "/zr_cbt/zr/zra.zr%00.txt", "/zr_cbt/zr/missing.zr", "/%zz"})
        EXPECT_FALSE(resolveServedPath(root, p)) << p;
}

TEST(ServedPath, ContentTypes) {
    EXPECT_EQ(contentTypeFor("a/zra.zr"), "text/html; charset=utf-8");
    EXPECT_EQ(contentTypeFor("c01/fig0101.avi"), "video/x-msvideo");
    EXPECT_EQ(contentTypeFor("c01/v01intro.wav"), "audio/wav");
    EXPECT_EQ(contentTypeFor("c01/pic1.PNG"), "image/png");
    EXPECT_EQ(contentTypeFor("x.bin"), "application/octet-stream");
}
