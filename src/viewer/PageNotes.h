#pragma once

#include "CourseNotes.h"
#include "NotesFile.h"
#include "NotesList.h"
#include "ScreenClass.h"
#include "ZoomKeeping.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QKeyEvent;
class QMenu;
class QWebEngineView;
class QWidget;

namespace halcyra {

class NotePanel;
class NotesWriter;

// What the notes take from the viewer.
struct NotesSetup {
    QWidget* window = nullptr;
    QWebEngineView* browser = nullptr;
    std::string courseAddress;
    // Where the reading state is kept: the notes file is beside it, for the course as it names
    // it. Without a state file the notes last as long as the viewer.
    KeptZoom kept;
    // The course's page list in its order; empty when the course has none.
    std::function<std::vector<PageInList>()> pageList;
    std::function<ScreenClass()> screenClass;
    // Opens an address in the viewer, as any command does.
    std::function<void(const std::string& address)> open;
    // The bars over the page changed: the page makes room for them again.
    std::function<void()> layoutChanged;
    std::function<void()> keysToPage;
};

// The trainee's own notes on the course's pages: the note panel of the page on show (Alt+O, and
// "Note on this page..." in the page's menu), which opens by itself on a page that has a note; the
// page of all the course's notes (Ctrl+Alt+O, "All notes"); the note below the page when it
// prints. A note is kept as it is typed: written half a second after the last key, and at once when
// the panel closes, the page changes or the viewer ends, in the notes file beside the reading
// state (see NotesFile).
class PageNotes final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageNotes)

public:
    explicit PageNotes(NotesSetup setup);
    ~PageNotes() override;

    // Alt+O, Ctrl+Alt+O, and Escape while the panel has the keys: true when taken.
    bool takeKey(const QKeyEvent& key);
    // What is typed now goes to the note.
    bool hasKeys() const;
    // Places the panel, when it is on show, at `top`; returns where the page begins.
    int place(int top);
    // The viewer has handled the page at `location`: a page of the course (by its name) or not.
    void pageHandled(const QUrl& location, const std::optional<std::string>& coursePage);
    // The page of all notes is on show: no page of the course.
    bool listOnShow() const { return listOnShow_; }
    // "Note on this page..." and "All notes", in the page's menu.
    void addToMenu(QMenu& menu);
    // Everything typed is in the file once this returns (the viewer is about to end).
    void keepNow();

    void openNote();
    void openList();

    NotePanel& panel() const { return *panel_; }
    const CourseNotes& notes() const { return notes_; }
    std::string filePath() const;

private:
    void showPanel(bool withKeys);
    void closePanel();
    void hidePanel();
    void typed(const QString& text);
    void writeNow();
    void written(const NotesFile::Written& result, const std::vector<CourseNotes::Change>& changes);
    void sayWhereKept();

    NotesSetup setup_;
    CourseNotes notes_;
    std::unique_ptr<NotesWriter> writer_; // none without a notes file
    NotePanel* panel_;
    QTimer writeSoon_;
    std::optional<std::string> notePage_; // the page the panel is for
    QString pageTitle_;
    bool pageReady_ = false; // the page of the note is the one in the view, loaded
    bool listOnShow_ = false;
    std::optional<std::string> problem_; // why the notes are not kept now
};

} // namespace halcyra
