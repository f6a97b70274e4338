#include "CourseRequests.h"
#include "DisplayPlatform.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <vector>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display: CTest lists them before it runs any, with or without one.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // The windows the tests make in this process stand where the program's own would; the
    // programs the tests start see the environment as it was.
    std::vector<char*> args(argv, argv + argc);
    char platformOption[] = "-platform", xcb[] = "xcb";
    if (halcyra::chooseDisplayPlatform(halcyra::SystemEnvironment()) ==
        halcyra::DisplayPlatformChoice::Xwayland)
        args.insert(args.begin() + 1, {platformOption, xcb});
    int count = static_cast<int>(args.size());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    halcyra::registerCourseRequestScheme();
    QApplication app(count, args.data());
    return RUN_ALL_TESTS();
}
