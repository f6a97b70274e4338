/*
 * Sets up the windowed program and runs it: process-wide choices and the log come first, then the
 * Qt application, then the App, whose run() gives the exit code.
 */
#include "App.h"

#include "CommandLine.h"
#include "CourseRequests.h"
#include "DisplayPlatform.h"
#include "LogFile.h"
#include "NotesListPage.h"
#include "PageAccessibilityChoice.h"
#include "PlatformNames.h"
#include "ProcessPaths.h"
#include "SessionBus.h"
#include "WebDrawingChoice.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    halcyra::chooseDisplayPlatformForThisProcess(argv[0]);
    halcyra::startNoSessionBusForThisProcess();
    const halcyra::SystemEnvironment env;
    const std::string logFile = halcyra::logFilePath(env, halcyra::currentHomeDir(env));
    halcyra::keepLogIn(logFile);
    halcyra::keepDebugOutputForWhenAsked();
    // Qt needs this attribute set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    halcyra::registerCourseRequestScheme();
    halcyra::registerNotesScheme();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Halcyra");
    // The desktop entry the windows belong to, and its icon on every window.
    QGuiApplication::setDesktopFileName("org.halcyra.HalcyraViewer");
    QApplication::setWindowIcon(QIcon(":/org.halcyra.HalcyraViewer.svg"));
    halcyra::chooseWebDrawingForThisProcess();
    halcyra::choosePageAccessibilityForThisProcess();
    // QApplication has taken the options it knows out of argc and argv, so the joined line holds
    // what is left. Declared after application, app is destroyed before it.
    halcyra::App app(halcyra::joinCommandLine(argc, argv), logFile);
    return app.run();
}
