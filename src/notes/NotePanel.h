#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace halcyra {

// The slim panel between the toolbar and the course page (object name "notePanel", spoken "Note on
// this page"), which the page makes room for: a box for a few lines of the trainee's own note on
// the page, what became of it, "All notes" and "Close". What is typed is handed on as it is typed;
// more than a note holds is not taken, and the panel says so. Hidden until asked for.
class NotePanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotePanel)

public:
    explicit NotePanel(QWidget* window);

    // Shown with the note of the page on show (empty for none), with the keys or without.
    void showNote(const QString& text, bool withKeys);
    void takeKeys();
    // Whether a key typed now goes to the note.
    bool hasKeys() const;
    // The note as typed, each line end a line feed.
    QString text() const;
    // A word on what became of the note ("Kept."), beside the box.
    void say(const QString& word);
    // Under the toolbar (and any bar above it), the window's whole width; returns its height.
    int place(int top);

    QPlainTextEdit* box() const { return box_; }
    QLabel* state() const { return state_; }

signals:
    // The trainee changed the note; the text as it now stands.
    void edited(const QString& text);
    void closeAsked();
    void allNotesAsked();

private:
    void typed();
    // The characters over the limit, taken out again just before the cursor, where they came in.
    void refuseExcess(std::size_t excess);

    QPlainTextEdit* box_;
    QLabel* state_;
    bool settingNote_ = false;
    bool limitSaid_ = false;
};

} // namespace halcyra
