#include "CourseRequests.h"
#include "DisplayLock.h"
#include "DisplayPlatform.h"
#include "NotesListPage.h"
#include "OnEveryDesktop.h"
#include "WebDrawingChoice.h"

#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display: CTest lists them before it runs any, with or without one.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--list-desktop-tests") == 0)
            return halcyra::test::listDesktopTests(std::cout, std::cerr);
    halcyra::test::takeADisplay();
    // On a desktop's run, a display of another session would test another window manager.
    if (qEnvironmentVariableIsSet("HALCYRA_DESKTOP_DISPLAY") &&
        qgetenv("HALCYRA_DESKTOP_DISPLAY") != qgetenv("DISPLAY")) {
        std::cerr << "the tests took the display " << qgetenv("DISPLAY").constData()
                  << ", not their desktop's " << qgetenv("HALCYRA_DESKTOP_DISPLAY").constData()
                  << "\n";
        return 1;
    }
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
    halcyra::registerNotesScheme();
    QApplication app(count, args.data());
    // The tests' pages are drawn as the program's would be on this machine.
    halcyra::chooseWebDrawingForThisProcess();
    const int status = RUN_ALL_TESTS();
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    // A test named by hand (a desktop's run, a developer's filter) that no longer exists would
    // otherwise pass without running anything.
    if (tests.test_to_run_count() == 0) {
        std::cerr << "no test matches --gtest_filter=" << ::testing::GTEST_FLAG(filter) << "\n";
        return 1;
    }
    // A run whose every test skipped itself (a desktop's run of a test that cannot run there) says
    // so, and CTest reports it as skipped, not passed (SKIP_RETURN_CODE).
    if (status == 0 && tests.skipped_test_count() == tests.test_to_run_count())
        return SKIPPED_STATUS;
    return status;
}
