/*
 * Runs one copy of the program from its settings to its end. run() first builds a CopyStart, whose
 * role decides the path: a second copy carries out its command line and builds no course windows,
 * while any other copy opens a run record, builds the course windows, reports settings problems
 * and enters the event loop. A course in a local folder is served by this process, and its address
 * stands in for the folder. What both paths use lives in Parts, which callbacks reach long after
 * the statement that made them. The run record has to begin before the windows are built, and each
 * way out shown here that has a record writes its end there first.
 */
#include "App.h"

#include "CommandLine.h"
#include "CopyStart.h"
#include "CourseProfile.h"
#include "CourseSetting.h"
#include "CourseWindows.h"
#include "DesktopDescription.h"
#include "PlatformNames.h"
#include "ProcessPaths.h"
#include "ProgramStarter.h"
#include "QtMessageBoxes.h"
#include "QtScreenMetrics.h"
#include "RunRecord.h"
#include "SecondCopy.h"
#include "ServedCourse.h"
#include "SettingsCheck.h"
#include "StateFile.h"
#include "ViewerWindow.h"
#include "WaitOneSecond.h"
#include "WindowActivation.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcApp, "halcyra.app")

namespace halcyra {

// Members are destroyed in reverse order of declaration, so course and secondCopy go before the
// server, starter, metrics and boxes they work with. Keep those above them when adding or moving
// members.
struct App::Parts {
    SystemEnvironment env;
    QtMessageBoxes boxes;
    QtScreenMetrics metrics;
    std::unique_ptr<CopyStart> copy;
    std::unique_ptr<ProgramStarter> starter = makeSystemProgramStarter();
    std::unique_ptr<ServedCourse> server;
    std::unique_ptr<CourseWindows> course;
    std::unique_ptr<WindowActivator> activator;
    std::unique_ptr<SecondCopy> secondCopy;
    std::unique_ptr<RunRecord> run;
    int endingSignal = 0; // the signal the course is ending on; none when 0
};

namespace {

// The course's requests start the program users start, so that those that end at once stay light.
std::string ownLauncher(const std::string& programDir) {
    // Without an executable launcher in the program folder, the running program's own path is
    // used, so a path always comes back.
    const std::string launcher = pathIn(programDir, {kLauncherName});
    return ::access(launcher.c_str(), X_OK) == 0
               ? launcher
               : QCoreApplication::applicationFilePath().toStdString();
}

// The error_code overload keeps a missing or unreadable path from throwing; it counts as no
// folder.
bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// _exit runs no destructors or atexit handlers and leaves stdio buffers unwritten, hence the flush
// first. Anything else that must be released has to be released by the caller beforehand.
[[noreturn]] void endProcessAtOnce() {
    std::fflush(nullptr);
    ::_exit(0);
}

// The facts of the start line, once the course's window has measured its screen.
RunStart describeStart(const Settings& settings, const CourseSetting& course,
                       const std::string& servedAt, const std::string& dataFolder,
                       const ViewerWindow& viewer, const Environment& env) {
    // May be null; the record then gets an empty screen name and a scale of 1.0.
    const QScreen* screen = viewer.screen();
    const DesktopDescription desktop = describeDesktop(env);
    return {.version = HALCYRA_VERSION,
            .course = course.value,
            .courseSource = settings.get(Setting::Course).source,
            .servedAt = servedAt,
            .dataFolder = dataFolder,
            .screen = screen ? screen->name().toStdString() : std::string(),
            .screenWidth = viewer.screenWidth(),
            .screenHeight = viewer.screenHeight(),
            .scale = screen ? screen->devicePixelRatio() : 1.0,
            .screenClass = viewer.screenClass(),
            .desktop = desktop.desktop,
            .sessionType = desktop.sessionType,
            .windowManager = desktop.windowManager,
            .display = desktop.display};
}

} // namespace

App::App(std::string commandLine, std::string logFile)
    : commandLine_(std::move(commandLine)), logFile_(std::move(logFile)),
      parts_(std::make_unique<Parts>()) {}

// Defaulted here because unique_ptr can delete Parts only where the type is complete.
App::~App() = default;

std::string App::courseAddress(const CourseSetting& course) {
    Parts& p = *parts_;
    if (course.kind != CourseSetting::Kind::LocalFolder)
        return course.value;
    // Made at the first call and kept, so later calls give the same address. A failed start is
    // kept too and not tried again.
    if (!p.server) {
        const std::string stateFile = stateFilePath(p.env, currentHomeDir(p.env));
        // 0 stands for no kept port. With 0 kept and 40123 obtained, 40123 is stored; at the next
        // start 40123 is asked for, and if it is obtained again nothing is written.
        const int keptPort = readServedPort(stateFile, course.value).value_or(0);
        p.server = std::make_unique<ServedCourse>(course.value, keptPort);
        if (!p.server->address().empty()) {
            qCInfo(lcApp) << "serving" << course.value.c_str() << "at"
                          << p.server->address().c_str();
            if (p.server->port() != keptPort)
                storeServedPort(stateFile, course.value, p.server->port());
        } else {
            qCWarning(lcApp) << "cannot serve" << course.value.c_str() << ":"
                             << p.server->problem().c_str();
        }
    }
    // If serving failed, the folder's own path is returned, so callers that must know of the
    // failure look at the server's address, as run() does.
    return p.server->address().empty() ? course.value : p.server->address();
}

int App::run() {
    Parts& p = *parts_;
    p.copy = std::make_unique<CopyStart>(p.env, p.boxes, [&p](const std::string& message) {
        qCWarning(lcApp) << "channel:" << message.c_str();
        p.boxes.show(message, mb::OkOnly, kAppTitle);
    });
    const CopyStart& copy = *p.copy;
    const Settings& settings = copy.settings();
    const CourseSetting course =
        parseCourseSetting(settings.get(Setting::Course).value, holdsCourseFolder);

    // Made before the roles part, since both paths dereference it.
    p.activator = makeSystemWindowActivator();
    if (copy.role() == Role::SecondCopy) {
        // The address is passed as a callback, so a second copy starts a server only if SecondCopy
        // asks for it.
        p.secondCopy = std::make_unique<SecondCopy>(
            SecondCopyDeps{.locations = copy.locations(),
                           .channels = copy.channels(),
                           .activator = *p.activator,
                           .starter = *p.starter,
                           .boxes = p.boxes,
                           .endProgram =
                               [&p] {
                                   // Closed by hand, as the process then ends without running
                                   // destructors.
                                   p.copy->channels().close();
                                   endProcessAtOnce();
                               },
                           .courseAddress = [this, course] { return courseAddress(course); }});
        p.secondCopy->carryOut(commandLine_);
        return QApplication::exec();
    }

    const std::vector<std::string>& settingsPaths = copy.settingsPaths();
    p.run = std::make_unique<RunRecord>(
        logFile_.empty() ? std::string() : runFileBeside(logFile_, p.env.get("HALCYRA_SESSION")),
        logFile_);
    p.run->begin();
    // From before the web engine starts with the course's window, so that a crash in its start is
    // written down too.
    p.run->watchSignals(QCoreApplication::instance(), [&p](const EndSignal& signal) {
        // Noted before the course is told to end, because endProcess reads it to choose how the
        // process ends.
        p.endingSignal = signal.number;
        // course is assigned only once its constructor has returned, so a signal handled during
        // construction finds it null and takes the path below.
        if (p.course) {
            p.course->endProgram(signal.describe());
            return;
        }
        p.run->ended(signal.describe()); // asked while the course's windows were being made
        endBySignal(signal.number);
    });
    // Calling courseAddress here also starts the server for a local folder; the check of p.server
    // further down relies on that.
    p.course = std::make_unique<CourseWindows>(CourseDeps{
        .courseAddress = courseAddress(course),
        .userDataDir = copy.locations().userDataDir,
        .programDir = copy.locations().programDir,
        .programPath = ownLauncher(copy.locations().programDir),
        .startedWithCommandLine = !commandLine_.empty(),
        .calculator = settings.get(Setting::Calculator).value,
        .metrics = p.metrics,
        .boxes = p.boxes,
        .starter = *p.starter,
        .activator = *p.activator,
        .channels = copy.channels(),
        .endProcess =
            [&p](const std::string& how) {
                // Cleanup and the record come first, since nothing after endProcessAtOnce runs.
                removeWebEngineDefaultFiles();
                p.run->ended(how);
                if (p.endingSignal != 0)
                    endBySignal(p.endingSignal);
                endProcessAtOnce();
            },
        .wait = [] { waitOneSecond(); },
        .keptZoom = {.stateFile = stateFilePath(p.env, currentHomeDir(p.env)),
                     // the user's own settings file, the first looked in
                     .settingsFile = settingsPaths.empty() ? std::string() : settingsPaths.front(),
                     .course = course.value},
        .settingsNotes = settingsNotes(settings),
        .logFile = logFile_,
        .courseFolder = course.kind == CourseSetting::Kind::LocalFolder ? course.value : ""});
    // The metrics were handed over before any window existed; they can follow the course window
    // only from here on.
    p.metrics.follow(&p.course->courseWindow());
    for (const UnreadableSettingsLine& line : settings.unreadableLines())
        qCWarning(lcApp) << "settings:" << line.describe().c_str();
    // Only logged: unlike the problems gathered below, this one does not keep the course from
    // opening.
    if (const auto programs = checkProgramsFolder(settings, isFolder))
        qCWarning(lcApp) << "setting:" << programs->describe().c_str();
    // Settings that keep the course from showing are told once: in the log, and on the page shown
    // instead of the course.
    QStringList problems;
    for (const SettingProblem& problem : checkSettings(settings, course)) {
        qCWarning(lcApp) << "setting:" << problem.describe().c_str();
        problems << QString::fromStdString(problem.describe());
    }
    // Settings problems come before a failed server, so with both only the settings problems are
    // shown. The second argument is false when the course setting itself is invalid.
    if (!problems.isEmpty())
        p.course->openWithSettingsProblems(problems, course.kind != CourseSetting::Kind::Invalid);
    else if (p.server && p.server->address().empty())
        p.course->openWithCourseProblem(QString::fromStdString(course.value),
                                        QString::fromStdString(p.server->problem()));
    else
        p.course->open();
    // The served address stays empty for a course that is not a local folder, and also when
    // serving failed.
    p.run->started(describeStart(settings, course, p.server ? p.server->address() : std::string(),
                                 copy.locations().userDataDir, p.course->viewer(), p.env));
    const int status = QApplication::exec();
    // Only a close that asks nothing ends the event loop: that of a copy started with a command
    // line.
    removeWebEngineDefaultFiles();
    p.run->ended("its window was closed, which asks nothing in a copy started with a command line");
    return status;
}

} // namespace halcyra
