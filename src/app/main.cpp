#include "App.h"

#include "CommandLine.h"
#include "CourseRequests.h"

#include <QApplication>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    halcyra::registerCourseRequestScheme();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Halcyra");
    halcyra::App app(halcyra::joinCommandLine(argc, argv));
    return app.run();
}
