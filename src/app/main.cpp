#include "App.h"

#include "CommandLine.h"
#include "CourseRequests.h"
#include "DisplayPlatform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    halcyra::chooseDisplayPlatformForThisProcess(argv[0]);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    halcyra::registerCourseRequestScheme();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Halcyra");
    // The desktop entry the windows belong to, and its icon on every window.
    QGuiApplication::setDesktopFileName("org.halcyra.HalcyraViewer");
    QApplication::setWindowIcon(QIcon(":/org.halcyra.HalcyraViewer.svg"));
    halcyra::App app(halcyra::joinCommandLine(argc, argv));
    return app.run();
}
