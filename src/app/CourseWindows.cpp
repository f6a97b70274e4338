#include "CourseWindows.h"

#include "DataFiles.h"
#include "EndWatch.h"
#include "FileExists.h"
#include "FloatingWindow.h"
#include "HistoryLog.h"
#include "HistoryWindow.h"
#include "IndexWindow.h"
#include "MediaPlayback.h"
#include "PageAnnouncer.h"
#include "PlatformNames.h"
#include "ReadingState.h"
#include "SearchWindow.h"
#include "ViewerWindow.h"
#include "WindowSwitcher.h"

#include <cstdio>

namespace halcyra {
namespace {

// The course's page list (files.zr beside the program), read when first asked: the title of a
// page, nothing for a page not listed, an empty title for every page when there is no list.
std::function<std::optional<std::string>(const std::string&)>
titlesListedIn(const std::string& programDir) {
    return [programDir](const std::string& page) -> std::optional<std::string> {
        PageTable pages;
        const ReadOutcome read =
            readDataFile(pathIn(programDir, {"files.zr"}),
                         [&](std::istream& in) { return readFilesTable(in, pages); });
        if (read == ReadOutcome::Failed || pages.lastRecord() == 0)
            return std::string();
        for (int record = 1; record <= pages.lastRecord(); ++record)
            if (pages.file(record) == page)
                return pages.title(record);
        return std::nullopt;
    };
}

} // namespace

CourseWindows::CourseWindows(CourseDeps deps)
    : deps_(std::move(deps)),
      services_{.boxes = deps_.boxes,
                .starter = deps_.starter,
                .activator = deps_.activator,
                // Looked up at each press, not once at the start: a calculator installed (or
                // being upgraded) when the course started is found once it is there.
                .calculator = [this] { return findCalculator(deps_.calculator, programOnPath); },
                .calculatorProcess = std::nullopt,
                .endProgram = [this] { endProgram(); }} {
    viewer_ = std::make_unique<ViewerWindow>(
        ViewerDeps{.courseAddress = deps_.courseAddress,
                   .userDataDir = deps_.userDataDir,
                   .programPath = deps_.programPath,
                   .startedWithCommandLine = deps_.startedWithCommandLine,
                   .metrics = deps_.metrics,
                   .services = services_,
                   .playerProgram = pathIn(deps_.programDir, {executableName(kPlayerProgram)}),
                   .makePlayback = deps_.makePlayback,
                   .keptZoom = deps_.keptZoom,
                   .listedTitle = titlesListedIn(deps_.programDir),
                   .pageWaitMs = deps_.pageWaitMs,
                   .settingsNotes = deps_.settingsNotes,
                   .logFile = deps_.logFile});
    switcher_ = std::make_unique<WindowSwitcher>(
        *viewer_,
        WindowSwitcher::Makers{
            .search =
                [this] {
                    return std::make_unique<SearchWindow>(
                        services_, deps_.programDir, deps_.courseAddress,
                        [this](const std::string& page) {
                            return viewer_->reading().opened(page);
                        });
                },
            .index = [this] { return std::make_unique<IndexWindow>(services_, deps_.programDir); },
            .history =
                [this] {
                    return std::make_unique<HistoryWindow>(services_, deps_.userDataDir,
                                                           deps_.programDir, deps_.courseAddress);
                }},
        deps_.wait);

    // Every page on show is told to a screen reader.
    connect(viewer_.get(), &ViewerWindow::pageHandled, new PageAnnouncer(*viewer_),
            &PageAnnouncer::pageShown);
    connect(viewer_.get(), &ViewerWindow::quitConfirmed, this, &CourseWindows::quit);
    connect(switcher_.get(), &WindowSwitcher::quitConfirmed, this, &CourseWindows::quit);

    endWatch_ = new EndWatch(deps_.channels, this);
    connect(endWatch_, &EndWatch::narrationAsked, this,
            [this](const QString& digits, const QString& name) {
                viewer_->playback().playNarration(digits.toStdString(), name.toStdString());
            });
    connect(endWatch_, &EndWatch::silenceAsked, viewer_.get(), &ViewerWindow::stopMedia);
    connect(endWatch_, &EndWatch::exerciseOpen, this, &CourseWindows::exerciseOpen);
    connect(endWatch_, &EndWatch::endAsked, this, &CourseWindows::endProgram);
}

CourseWindows::~CourseWindows() {
    delete floatingWindow_;
}

SearchWindow& CourseWindows::search() const {
    return switcher_->search();
}
IndexWindow& CourseWindows::index() const {
    return switcher_->index();
}
HistoryWindow& CourseWindows::history() const {
    return switcher_->history();
}

void CourseWindows::open() {
    viewer_->openCourse();
    endWatch_->start();
}

void CourseWindows::openWithSettingsProblems(const QStringList& problems, bool courseUsable) {
    viewer_->showSettingsProblems(problems, courseUsable);
    endWatch_->start();
}

void CourseWindows::openWithCourseProblem(const QString& address, const QString& reason) {
    viewer_->showCourseProblem(address, reason);
    endWatch_->start();
}

void CourseWindows::endProgram() {
    viewer_->reading().store(); // the process ends at once, with no destructor run
    endWatch_->stop();
    deps_.channels.close();
    deps_.endProcess();
}

const QWidget& CourseWindows::courseWindow() const {
    return *viewer_;
}

QWidget* CourseWindows::floatingWindow() const {
    return floatingWindow_;
}

// A confirmed quit leaves no history behind.
void CourseWindows::quit() {
    const std::string log = deps_.userDataDir + kHistoryFileName;
    if (fileExists(log, deps_.boxes, [this] { endProgram(); }))
        std::remove(log.c_str());
    endProgram();
}

void CourseWindows::exerciseOpen(bool open) {
    if (!open) {
        unloadFloatingWindow();
        return;
    }
    if (floatingWindow_)
        return;
    floatingWindow_ = new FloatingWindow(deps_.channels, deps_.activator, deps_.boxes,
                                         deps_.metrics.screenArea());
    connect(floatingWindow_, &FloatingWindow::unloadWanted, this,
            &CourseWindows::unloadFloatingWindow);
    connect(floatingWindow_, &FloatingWindow::quitConfirmed, this, [this](bool fromPressedLook) {
        if (fromPressedLook)
            viewer_->closeWithoutQuestion();
        endProgram();
    });
}

// While its quit question stands the window stays (the question lives in it); the first watch
// after the answer finds the name still cleared and unloads it then, unless Yes ended the course.
void CourseWindows::unloadFloatingWindow() {
    if (!floatingWindow_ || floatingWindow_->isAsking())
        return;
    floatingWindow_->hide();
    floatingWindow_->deleteLater();
    floatingWindow_ = nullptr;
}

} // namespace halcyra
