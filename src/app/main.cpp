#include "App.h"

#include "CourseRequests.h"

#include <QApplication>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    halcyra::registerCourseRequestScheme();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Halcyra");

    // The command line is the arguments after the program's path, joined with single spaces.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    halcyra::App app(commandLine);
    return app.run();
}
