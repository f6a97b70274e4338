#include "App.h"

#include "Channels.h"
#include "CommandLine.h"
#include "CourseSetting.h"
#include "CourseWindows.h"
#include "Environment.h"
#include "InstanceLock.h"
#include "ProcessPaths.h"
#include "ProgramStarter.h"
#include "QtMessageBoxes.h"
#include "QtScreenMetrics.h"
#include "SecondCopy.h"
#include "ServedCourse.h"
#include "SettingsCheck.h"
#include "SharedMemory.h"
#include "StartUp.h"
#include "WaitOneSecond.h"
#include "WindowActivation.h"

#include <QApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcApp, "halcyra.app")

namespace halcyra {

struct App::Parts {
    SystemEnvironment env;
    QtMessageBoxes boxes;
    QtScreenMetrics metrics;
    std::unique_ptr<SharedMemory> memory;
    std::unique_ptr<Channels> channels;
    std::unique_ptr<InstanceLock> lock;
    std::unique_ptr<ProgramStarter> starter = makeSystemProgramStarter();
    std::unique_ptr<ServedCourse> server;
    std::unique_ptr<CourseWindows> course;
    std::unique_ptr<WindowActivator> activator;
    std::unique_ptr<SecondCopy> secondCopy;
};

namespace {

// The course's requests start the program users start, so that those that end at once stay light.
std::string ownLauncher(const std::string& programDir) {
    const std::string launcher = pathIn(programDir, {kLauncherName});
    return ::access(launcher.c_str(), X_OK) == 0
               ? launcher
               : QCoreApplication::applicationFilePath().toStdString();
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

[[noreturn]] void endProcessAtOnce() {
    std::fflush(nullptr);
    ::_exit(0);
}

} // namespace

App::App(std::string commandLine)
    : commandLine_(std::move(commandLine)), parts_(std::make_unique<Parts>()) {}

App::~App() = default;

std::string App::courseAddress(const CourseSetting& course) {
    Parts& p = *parts_;
    if (course.kind != CourseSetting::Kind::LocalFolder)
        return course.value;
    if (!p.server) {
        p.server = std::make_unique<ServedCourse>(course.value);
        if (!p.server->address().empty())
            qCInfo(lcApp) << "serving" << course.value.c_str() << "at"
                          << p.server->address().c_str();
        else
            qCWarning(lcApp) << "cannot serve" << course.value.c_str() << ":"
                             << p.server->problem().c_str();
    }
    return p.server->address().empty() ? course.value : p.server->address();
}

int App::run() {
    Parts& p = *parts_;
    const std::string home = currentHomeDir(p.env);
    const std::vector<std::string> settingsPaths = settingsFilePaths(p.env, home);
    const Settings settings(p.env, readSettingsFiles(settingsPaths));
    const CourseSetting course =
        parseCourseSetting(settings.get(Setting::Course).value, holdsCourseFolder);
    const std::string scope = p.env.get("HALCYRA_SESSION");

    p.memory = makeSystemSharedMemory(scope);
    p.channels = std::make_unique<Channels>(*p.memory, [&p](const std::string& message) {
        qCWarning(lcApp) << "channel:" << message.c_str();
        p.boxes.show(message, mb::OkOnly, kAppTitle);
    });
    p.lock = makeSystemInstanceLock(p.env.get("XDG_RUNTIME_DIR"), scope);

    StartUpDeps deps{
        settings,    p.env,  home, currentProgramDir(), p.boxes, probePath, makeFolderWithParents,
        *p.channels, *p.lock};
    const StartUpResult started = runStartUp(deps);

    p.activator = makeSystemWindowActivator();
    if (started.role == Role::SecondCopy) {
        p.secondCopy = std::make_unique<SecondCopy>(
            SecondCopyDeps{started.locations, *p.channels, *p.activator, *p.starter, p.boxes,
                           [&p] {
                               p.channels->close();
                               endProcessAtOnce();
                           },
                           [this, &course] { return courseAddress(course); }});
        p.secondCopy->carryOut(commandLine_);
        return QApplication::exec();
    }

    p.course = std::make_unique<CourseWindows>(CourseDeps{
        courseAddress(course),
        started.locations.userDataDir,
        started.locations.programDir,
        ownLauncher(started.locations.programDir),
        !commandLine_.empty(),
        settings.get(Setting::Calculator).value,
        p.metrics,
        p.boxes,
        *p.starter,
        *p.activator,
        *p.channels,
        [] { endProcessAtOnce(); },
        [] { waitOneSecond(); },
        {},
        // the user's own settings file, the first looked in
        KeptZoom{settingsPaths.empty() ? std::string() : settingsPaths.front(), course.value}});
    p.metrics.follow(&p.course->courseWindow());
    // Wrong settings are told once: in the log, and on the page shown instead of the course.
    QStringList problems;
    for (const SettingProblem& problem : checkSettings(settings, course, isFolder)) {
        qCWarning(lcApp) << "setting:" << problem.describe().c_str();
        problems << QString::fromStdString(problem.describe());
    }
    if (!problems.isEmpty())
        p.course->openWithSettingsProblems(problems, course.kind != CourseSetting::Kind::Invalid);
    else if (p.server && p.server->address().empty())
        p.course->openWithCourseProblem(QString::fromStdString(course.value),
                                        QString::fromStdString(p.server->problem()));
    else
        p.course->open();
    return QApplication::exec();
}

} // namespace halcyra
