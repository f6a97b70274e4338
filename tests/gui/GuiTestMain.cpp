#include "CourseRequests.h"
#include "DisplayPlatform.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display: CTest lists them before it runs any, with or without one.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // The windows the tests make in this process stand where the program's own would.
    halcyra::chooseDisplayPlatformForThisProcess(argv[0]);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    halcyra::registerCourseRequestScheme();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
