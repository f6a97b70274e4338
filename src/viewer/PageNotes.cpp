/*
 * Carries the trainee's typing into the notes in memory, on to the notes file, and into the print
 * of the page. Typed text goes to notes_ at once and restarts a timer; writeNow() hands the
 * unwritten changes to the writer, and its result comes back through the event loop to written(),
 * which marks them as written or remembers the problem. pageHandled() picks the page the panel is
 * for; while notePage_ is empty, typing and Alt+O do nothing. pageReady_ is false from the start
 * of a load until a page that can hold a note has been handled.
 */
#include "PageNotes.h"

#include "NotePages.h"
#include "NotePanel.h"
#include "NotesListPage.h"
#include "NotesWriter.h"
#include "PrintedNote.h"
#include "StateFile.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcNotes, "halcyra.viewer.notes")

namespace halcyra {
namespace {

constexpr const char* kNotesFileName = "notes.txt";
// Long enough that a trainee typing on writes once a pause, short enough that a viewer killed a
// moment after the last key has kept it.
constexpr int kWriteDelayMs = 500;

std::string notesFileBeside(const std::string& stateFile) {
    // A state file /home/a/state.txt gives /home/a/notes.txt. Without one the path is empty, and
    // the constructor then makes no writer.
    if (stateFile.empty())
        return {};
    return (QFileInfo(QString::fromStdString(stateFile)).path() + '/' + kNotesFileName)
        .toStdString();
}

} // namespace

PageNotes::PageNotes(NotesSetup setup)
    : QObject(setup.window), setup_(std::move(setup)),
      notes_(setup_.kept.course.empty() ? setup_.courseAddress : setup_.kept.course),
      panel_(new NotePanel(setup_.window)) {
    const std::string path = notesFileBeside(setup_.kept.stateFile);
    if (!path.empty()) {
        const NotesFile file(path);
        // A load problem is only logged: the notes that came with it are taken and the writer is
        // made all the same.
        const NotesFile::Loaded loaded = file.load();
        if (loaded.problem)
            qCWarning(lcNotes) << loaded.problem->c_str();
        notes_.take(loaded.notes);
        qCInfo(lcNotes).nospace() << "notes of the course read from " << path.c_str() << ": "
                                  << notes_.all().size();
        writer_ = std::make_unique<NotesWriter>(
            file, notes_.course(),
            [this](const NotesFile::Written& result,
                   const std::vector<CourseNotes::Change>& changes) {
                // Queued, so written() runs from this object's event loop and not inside the
                // writer's callback; a result still queued when this object goes is dropped with
                // it.
                QMetaObject::invokeMethod(
                    this, [this, result, changes] { written(result, changes); },
                    Qt::QueuedConnection);
            });
    }
    // The list page goes with the view, before the notes it lists.
    new NotesListPage(
        setup_.browser->page()->profile(),
        [this] {
            // The page list may be left unset, as calling an empty function would throw. The
            // setup's other functions are called unchecked and have to be given.
            const std::vector<PageInList> pages =
                setup_.pageList ? setup_.pageList() : std::vector<PageInList>();
            return notesListPage(notesInCourseOrder(notes_.all(), pages), setup_.courseAddress,
                                 setup_.screenClass());
        },
        setup_.browser);
    writeSoon_.setSingleShot(true);
    writeSoon_.setInterval(kWriteDelayMs);
    connect(&writeSoon_, &QTimer::timeout, this, &PageNotes::writeNow);
    connect(panel_, &NotePanel::edited, this, &PageNotes::typed);
    connect(panel_, &NotePanel::closeAsked, this, &PageNotes::closePanel);
    connect(panel_, &NotePanel::allNotesAsked, this, &PageNotes::openList);
    // The page changes: what was typed on the page before is written now.
    connect(setup_.browser, &QWebEngineView::loadStarted, this, [this] {
        // Until pageHandled() has seen the new page, typed() keeps the text but leaves the print
        // alone: the view may hold another document.
        pageReady_ = false;
        writeNow();
    });
}

PageNotes::~PageNotes() {
    keepNow();
}

std::string PageNotes::filePath() const {
    return notesFileBeside(setup_.kept.stateFile);
}

bool PageNotes::takeKey(const QKeyEvent& key) {
    if (key.key() == Qt::Key_O && (key.modifiers() & Qt::AltModifier)) {
        if (key.modifiers() & Qt::ControlModifier)
            openList();
        else
            openNote();
        return true;
    }
    if (key.key() == Qt::Key_Escape && panel_->hasKeys()) {
        closePanel();
        return true;
    }
    return false;
}

bool PageNotes::hasKeys() const {
    return panel_->hasKeys();
}

int PageNotes::place(int top) {
    // What the panel returns is added to top: with 40 and 120 the page begins at 160.
    return panel_->isHidden() ? top : top + panel_->place(top);
}

// Alt+O: the panel opened with the keys; with the panel open, the keys given to it, or given back
// to the page when it had them.
void PageNotes::openNote() {
    if (!notePage_)
        return;
    if (panel_->isHidden())
        showPanel(true);
    else if (!panel_->hasKeys())
        panel_->takeKeys();
    else
        closePanel();
}

void PageNotes::openList() {
    writeNow();
    setup_.open(NotesListPage::address().toString().toStdString());
}

void PageNotes::addToMenu(QMenu& menu) {
    QAction* note = menu.addAction("Note on this page...", this, [this] {
        if (panel_->isHidden())
            showPanel(true);
        else
            panel_->takeKeys();
    });
    note->setShortcut(QKeySequence(Qt::ALT | Qt::Key_O));
    note->setEnabled(notePage_.has_value());
    QAction* all = menu.addAction("All notes", this, &PageNotes::openList);
    all->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
}

void PageNotes::showPanel(bool withKeys) {
    const Note* note = notes_.on(*notePage_);
    panel_->showNote(note ? QString::fromStdString(note->text) : QString(), withKeys);
    sayWhereKept();
    setup_.layoutChanged();
}

void PageNotes::closePanel() {
    writeNow();
    panel_->hide();
    setup_.layoutChanged();
    setup_.keysToPage();
}

void PageNotes::hidePanel() {
    if (panel_->isHidden())
        return;
    // Asked before hiding, which takes the focus away. Keys that were elsewhere stay where they
    // are.
    const bool hadKeys = panel_->hasKeys();
    panel_->hide();
    setup_.layoutChanged();
    if (hadKeys)
        setup_.keysToPage();
}

void PageNotes::pageHandled(const QUrl& location, const std::optional<std::string>& coursePage) {
    listOnShow_ = NotesListPage::isAddress(location);
    const std::optional<std::string> notePage =
        coursePage ? notePageFor(*coursePage) : std::nullopt;
    // A page that only plays a medium or opens a window: the page before comes back, or the
    // viewer goes behind another window.
    if (coursePage && !notePage)
        return;
    // A page outside the course comes without a name, so notePage is empty: the panel's page is
    // cleared and the panel hidden. The same page loaded again leaves the panel as it is, but its
    // title and printed note are set anew below.
    pageReady_ = notePage.has_value();
    if (notePage != notePage_) {
        writeNow();
        notePage_ = notePage;
        if (notePage_ && notes_.on(*notePage_))
            showPanel(false);
        else
            hidePanel();
    }
    if (!notePage_)
        return;
    pageTitle_ = setup_.browser->title();
    if (const Note* note = notes_.on(*notePage_))
        showNoteInPrint(setup_.browser->page(), QString::fromStdString(note->text));
}

void PageNotes::typed(const QString& text) {
    if (!notePage_)
        return;
    switch (notes_.write(*notePage_, pageTitle_.toStdString(), text.toStdString())) {
    case CourseNotes::Outcome::Kept:
    case CourseNotes::Outcome::Removed:
        // Starting a running timer begins its delay anew: keys at 0, 300 and 600 ms lead to one
        // write at 1100 ms.
        writeSoon_.start();
        sayWhereKept();
        if (pageReady_)
            showNoteInPrint(setup_.browser->page(), notes_.on(*notePage_) ? text : QString());
        break;
    case CourseNotes::Outcome::Refused:
        qCWarning(lcNotes) << "no note can be kept on" << notePage_->c_str();
        panel_->say("No note can be kept on this page.");
        break;
    case CourseNotes::Outcome::Unchanged:
    case CourseNotes::Outcome::TooLong:
        break;
    }
}

void PageNotes::writeNow() {
    // The timer's write is done here, so it need not fire as well. Changes are marked as written
    // only in written(), after a success; those of a failed write are left for the next call.
    writeSoon_.stop();
    if (writer_ && notes_.hasUnwritten())
        writer_->write(notes_.unwritten());
}

void PageNotes::keepNow() {
    writeNow();
    if (writer_)
        writer_->finish();
}

void PageNotes::written(const NotesFile::Written& result,
                        const std::vector<CourseNotes::Change>& changes) {
    if (result.problem) {
        qCWarning(lcNotes) << "the notes could not be kept:" << result.problem->c_str();
        // Stays set until a write succeeds, so sayWhereKept() goes on telling of it on other pages
        // too.
        problem_ = result.problem;
    } else {
        notes_.written(changes);
        notes_.take(result.notes);
        problem_.reset();
        for (const CourseNotes::Change& change : changes)
            qCInfo(lcNotes) << (change.note ? "note kept on" : "note removed from")
                            << change.page.c_str();
    }
    if (!panel_->isHidden())
        sayWhereKept();
}

void PageNotes::sayWhereKept() {
    // The first case that holds is told. Between a key and its write the line is blank, unless a
    // problem stands, and written() then brings "Kept."
    if (!writer_)
        panel_->say("Kept while the viewer runs: it has no folder for its state.");
    else if (problem_)
        panel_->say("Not kept: " + QString::fromStdString(*problem_));
    else if (notePage_ && notes_.on(*notePage_) && !notes_.hasUnwritten())
        panel_->say("Kept.");
    else
        panel_->say(QString());
}

} // namespace halcyra
