/*
 * Builds the course's viewer, the switcher for its other windows and the watches beside them, and
 * brings the run to its end. The constructor finds the search data first, then hands that place
 * and one set of services to the viewer and to the makers of the secondary windows. One of the
 * three open calls chooses what the viewer shows first and starts the channel watch, whose signals
 * play narration, stop media, open or unload the floating window, or end the run. Quit answers,
 * the end flag and a cancelled file test all lead to endProgram.
 */
#include "CourseWindows.h"

#include "CloseRequestWatch.h"
#include "CourseTitles.h"
#include "DataFiles.h"
#include "EndWatch.h"
#include "FileExists.h"
#include "FloatingWindow.h"
#include "HistoryLog.h"
#include "HistoryWindow.h"
#include "IndexWindow.h"
#include "MediaPlayback.h"
#include "PageAnnouncer.h"
#include "PageNotes.h"
#include "PlatformNames.h"
#include "ReadingState.h"
#include "SearchWindow.h"
#include "ShownTitleWatch.h"
#include "ViewerWindow.h"
#include "WindowSwitcher.h"

#include <QLoggingCategory>
#include <cstdio>
#include <filesystem>

Q_LOGGING_CATEGORY(lcCourse, "halcyra.app.course")

namespace halcyra {
namespace {

// The course's page list (files.zr of its search data), read when first asked: the title of a
// page, nothing for a page not listed, an empty title for every page when there is no list.
std::function<std::optional<std::string>(const std::string&)>
titlesListedIn(const std::string& dataFolder) {
    // The table is local to the call, so files.zr is read again at each question and a changed
    // file counts from the next one on.
    return [dataFolder](const std::string& page) -> std::optional<std::string> {
        PageTable pages;
        const ReadOutcome read =
            readDataFile(pathIn(dataFolder, {"files.zr"}),
                         [&](std::istream& in) { return readFilesTable(in, pages); });
        // A file that reads without failure but holds no record is treated like a missing list, so
        // its pages are not taken for unlisted ones.
        if (read == ReadOutcome::Failed || pages.lastRecord() == 0)
            return std::string();
        // Records count from 1 and lastRecord() is itself a record: with 3, records 1, 2 and 3 are
        // compared. The first match wins if a page is listed twice.
        for (int record = 1; record <= pages.lastRecord(); ++record)
            if (pages.file(record) == page)
                return pages.title(record);
        return std::nullopt;
    };
}

// The error_code form does not throw for a path that cannot be examined; the answer is then false,
// as for a folder.
bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The course's page list in its order, read when asked; empty when there is none.
std::function<std::vector<PageInList>()> pagesListedIn(const std::string& dataFolder) {
    return [dataFolder] {
        PageTable pages;
        std::vector<PageInList> listed;
        const ReadOutcome read =
            readDataFile(pathIn(dataFolder, {"files.zr"}),
                         [&](std::istream& in) { return readFilesTable(in, pages); });
        // A failed read gives an empty list even if some records were filled in before it failed.
        if (read != ReadOutcome::Failed)
            for (int record = 1; record <= pages.lastRecord(); ++record)
                listed.push_back({pages.file(record), pages.title(record)});
        return listed;
    };
}

constexpr const char* kFileTestCancelled =
    "Cancel to \"Please run Setup on the USB\" (a file of the course could not be looked for)";

// "the window \"Search\" (frmSearch)"
std::string windowName(const QWidget& window) {
    return "the window \"" + window.windowTitle().trimmed().toStdString() + "\" (" +
           window.objectName().toStdString() + ")";
}

} // namespace

// Members are initialised in the order the header declares them: deps_ takes over the argument
// first, so the search data's place and the services read deps_, not the moved-from argument.
CourseWindows::CourseWindows(CourseDeps deps)
    : deps_(std::move(deps)),
      searchData_(searchDataPlace(deps_.courseFolder, deps_.programDir, isFile)),
      services_{.boxes = deps_.boxes,
                .starter = deps_.starter,
                .activator = deps_.activator,
                // Looked up at each press, not once at the start: a calculator installed (or
                // being upgraded) when the course started is found once it is there.
                .calculator = [this] { return findCalculator(deps_.calculator, programOnPath); },
                .calculatorProcess = std::nullopt,
                .endProgram = [this] { endProgram(kFileTestCancelled); }} {
    // Made before the title watch and the switcher, which both keep a reference to it.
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
                   .listedTitle = titlesListedIn(searchData_.folder),
                   .pageList = pagesListedIn(searchData_.folder),
                   .pageWaitMs = deps_.pageWaitMs,
                   .settingsNotes = deps_.settingsNotes,
                   .logFile = deps_.logFile});
    // With a course folder the pointer stays null; the search maker below tests the same condition
    // before it uses it.
    if (deps_.courseFolder.empty())
        shownTitles_ = new ShownTitleWatch(*viewer_, deps_.courseAddress, this);
    switcher_ = std::make_unique<WindowSwitcher>(
        *viewer_,
        WindowSwitcher::Makers{
            .search =
                [this] {
                    // Runs when the search window is first needed. One of two title sources is
                    // filled in: the folder's pages, or the titles shown so far. The latter is a
                    // pointer into the title watch, a child of this object, which is deleted only
                    // after the members and so outlives the search window.
                    SearchDataSource data{.place = searchData_};
                    if (!deps_.courseFolder.empty())
                        data.courseTitle =
                            pageTitlesIn(pathIn(deps_.courseFolder, {"zr_cbt", "zr"}));
                    else
                        data.shown = &shownTitles_->pages();
                    return std::make_unique<SearchWindow>(
                        services_, std::move(data), deps_.courseAddress,
                        [this](const std::string& page) {
                            return viewer_->reading().opened(page);
                        });
                },
            .index =
                [this] { return std::make_unique<IndexWindow>(services_, searchData_.folder); },
            .history =
                [this] {
                    return std::make_unique<HistoryWindow>(services_, deps_.userDataDir,
                                                           searchData_.folder, deps_.courseAddress);
                }},
        deps_.wait);

    qCInfo(lcCourse) << "search data:" << searchData_.folder.c_str()
                     << (searchData_.courseOwn ? "(the course folder's own)"
                                               : "(the program folder's)");
    // Every page on show is told to a screen reader.
    connect(viewer_.get(), &ViewerWindow::pageHandled, new PageAnnouncer(*viewer_),
            &PageAnnouncer::pageShown);
    // A Yes in the viewer and a Yes in a secondary window, passed on by the switcher, end the run
    // the same way.
    connect(viewer_.get(), &ViewerWindow::quitConfirmed, this, &CourseWindows::quit);
    connect(switcher_.get(), &WindowSwitcher::quitConfirmed, this, &CourseWindows::quit);

    // Only made here; the open calls start it, when its signals are already connected.
    endWatch_ = new EndWatch(deps_.channels, this);
    connect(endWatch_, &EndWatch::narrationAsked, this,
            [this](const QString& digits, const QString& name) {
                viewer_->playback().playNarration(digits.toStdString(), name.toStdString());
            });
    connect(endWatch_, &EndWatch::silenceAsked, viewer_.get(), &ViewerWindow::stopMedia);
    connect(endWatch_, &EndWatch::exerciseOpen, this, &CourseWindows::exerciseOpen);
    connect(endWatch_, &EndWatch::endAsked, this,
            [this] { endProgram("a simulator raised the course's end flag (LadderonEnd)"); });
    // Its constructor installs a filter on the application object, which therefore has to exist
    // before a CourseWindows is made.
    closeRequests_ = new CloseRequestWatch(this);
}

// The floating window gets no parent here and a QPointer owns nothing, so it is deleted by hand;
// with none open this deletes null, which does nothing.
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

void CourseWindows::endProgram(const std::string& how) {
    viewer_->reading().store(); // the process ends at once, with no destructor run
    viewer_->notes().keepNow();
    // The watch works on these channels, so it stops before they are closed. endProcess comes last
    // because in the program nothing after it runs; in a test it returns, and the caller carries
    // on.
    endWatch_->stop();
    deps_.channels.close();
    deps_.endProcess(how);
}

const QWidget& CourseWindows::courseWindow() const {
    return *viewer_;
}

QWidget* CourseWindows::floatingWindow() const {
    return floatingWindow_;
}

// A confirmed quit leaves no history behind.
void CourseWindows::quit() {
    // The question is asked by a window's close request or by Alt+Q.
    const QWidget* closing = closeRequests_->closing();
    // The answer arrives while the close request is still being handled, so closing() names the
    // window; null means no such request is under way. A close of the search window ends with: the
    // window manager's close of the window "Search" (frmSearch).
    const std::string how =
        "Yes to \"Do you want to quit?\", asked by " +
        (closing ? "the window manager's close of " + windowName(*closing) : std::string("Alt+Q"));
    // Joined without a separator, so one of the two parts has to bring it.
    const std::string log = deps_.userDataDir + kHistoryFileName;
    // If the file test is cancelled, the run ends inside this call, with the cancel text as its
    // reason and the history log still in place.
    if (fileExists(log, deps_.boxes, [this] { endProgram(kFileTestCancelled); }))
        std::remove(log.c_str());
    endProgram(how);
}

// May be called again with the same value: a window already open is kept, and closing with none
// open does nothing.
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
    // The viewer is closed before endProgram, since the process does not come back from there.
    connect(floatingWindow_, &FloatingWindow::quitConfirmed, this, [this](bool fromPressedLook) {
        if (fromPressedLook)
            viewer_->closeWithoutQuestion();
        endProgram("Yes to the floating window's \"Are you sure you want to quit?\"");
    });
}

// While its quit question stands the window stays (the question lives in it); the first watch
// after the answer finds the name still cleared and unloads it then, unless Yes ended the course.
void CourseWindows::unloadFloatingWindow() {
    if (!floatingWindow_ || floatingWindow_->isAsking())
        return;
    // Hidden at once, because deleteLater waits for the event loop. A direct delete could destroy
    // the window inside its own unloadWanted signal, which leads here. The pointer is cleared now
    // so that an exercise opened before the deletion gets a new window.
    floatingWindow_->hide();
    floatingWindow_->deleteLater();
    floatingWindow_ = nullptr;
}

} // namespace halcyra
