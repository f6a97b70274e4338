/*
 * Builds the note box with its label and buttons, and turns changes in the box into the edited()
 * signal. A text change runs typed(), which counts the characters, has refuseExcess() trim the box
 * when there are too many, then emits the text that stands. settingNote_ marks changes made by the
 * code itself, which typed() passes over. limitSaid_ makes say() hold its word back while the
 * limit message stands, and showNote() resets it for the next note.
 */
#include "NotePanel.h"

#include "NoteText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <utility>

namespace halcyra {
namespace {

constexpr int kBoxLines = 3;

} // namespace

NotePanel::NotePanel(QWidget* window)
    : QWidget(window), box_(new QPlainTextEdit(this)), state_(new QLabel(this)) {
    setObjectName("notePanel");
    setAccessibleName("Note on this page");
    // A child widget paints no background of its own unless asked to, so without this the light
    // Window colour set below would not show.
    setAutoFillBackground(true);
    QPalette light = palette();
    light.setColor(QPalette::Window, QColor(226, 238, 250));
    setPalette(light);
    auto* label = new QLabel("Your note on this page:", this);
    label->setBuddy(box_);
    box_->setObjectName("txtNote");
    box_->setAccessibleName("Note");
    box_->setAccessibleDescription("Your own note on this page, kept for this course as you type. "
                                   "Empty it to remove the note. Escape or Alt+O gives the keys "
                                   "back to the page.");
    box_->setTabChangesFocus(true);
    box_->setPlaceholderText("Kept as you type, for this course; empty it to remove the note.");
    // Room for three lines, plus the frame and the document's margin above and below: with a line
    // spacing of 16, a frame of 1 and a margin of 4, that is 3 * 16 + 2 * (1 + 4) = 58 pixels.
    box_->setFixedHeight(
        box_->fontMetrics().lineSpacing() * kBoxLines +
        2 * (box_->frameWidth() + static_cast<int>(box_->document()->documentMargin())));
    state_->setObjectName("lblNoteState");
    state_->setAccessibleName("What became of the note");
    // Width for 28 letters is held, so that the box beside the label does not change size as short
    // words come and go.
    state_->setMinimumWidth(state_->fontMetrics().horizontalAdvance(QString(28, 'n')));
    state_->setWordWrap(true);
    auto* all = new QPushButton("All notes", this);
    all->setObjectName("cmdAllNotes");
    all->setAccessibleDescription("Lists your notes on every page of the course (Ctrl+Alt+O)");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("cmdCloseNote");
    close->setAccessibleDescription("Closes the note, which stays kept (Escape or Alt+O)");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(close);
    auto* side = new QVBoxLayout;
    side->addWidget(state_, 1);
    side->addLayout(buttons);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(label, 0, Qt::AlignTop);
    row->addWidget(box_, 1);
    row->addLayout(side);
    connect(box_, &QPlainTextEdit::textChanged, this, &NotePanel::typed);
    connect(all, &QPushButton::clicked, this, &NotePanel::allNotesAsked);
    connect(close, &QPushButton::clicked, this, &NotePanel::closeAsked);
    // A child left as it is would appear together with its window; one hidden explicitly waits for
    // showNote().
    hide();
}

void NotePanel::showNote(const QString& text, bool withKeys) {
    // setPlainText() emits textChanged before it returns. Without the flag, merely showing a note
    // would be told as an edit by the trainee.
    settingNote_ = true;
    box_->setPlainText(text);
    settingNote_ = false;
    box_->moveCursor(QTextCursor::End);
    limitSaid_ = false;
    state_->clear();
    show();
    raise();
    if (withKeys)
        takeKeys();
}

void NotePanel::takeKeys() {
    box_->setFocus(Qt::ShortcutFocusReason);
}

bool NotePanel::hasKeys() const {
    return isVisible() && isAncestorOf(QApplication::focusWidget());
}

// The box's own text, but for the line ends: the box keeps no-break spaces and every other
// character as typed (its plain text would make a no-break space a space).
QString NotePanel::text() const {
    QString raw = box_->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, '\n');
    raw.replace(QChar::LineSeparator, '\n');
    return raw;
}

// The word that more was not taken stands until the next change that fits.
void NotePanel::say(const QString& word) {
    if (!limitSaid_)
        state_->setText(word);
}

int NotePanel::place(int top) {
    const int h = sizeHint().height();
    setGeometry(0, top, parentWidget()->width(), h);
    return h;
}

void NotePanel::typed() {
    if (settingNote_)
        return;
    const std::size_t count = characterCount(text().toStdString());
    if (count > kNoteCharacterLimit) {
        refuseExcess(count - kNoteCharacterLimit);
        limitSaid_ = true;
        state_->setText(QString("A note holds at most %L1 characters: the rest was not taken.")
                            .arg(kNoteCharacterLimit));
    } else if (std::exchange(limitSaid_, false)) {
        // Cleared just once, when the limit message was standing; otherwise a word set through
        // say() stays while typing goes on.
        state_->clear();
    }
    // This comes after the trimming, so listeners get the shortened text and not what was typed.
    emit edited(text());
}

void NotePanel::refuseExcess(std::size_t excess) {
    // The document's positions are the text's UTF-16 units; a character beyond the first plane
    // takes two of them, never taken apart.
    const QString all = box_->document()->toRawText();
    QTextCursor cursor = box_->textCursor();
    const int end = cursor.position();
    int start = end;
    // Steps back one character per round. With an excess of 1, the cursor at 5 and a surrogate
    // pair at 3 and 4, start goes to 4, then to 3, and both halves are removed as one character.
    while (excess > 0 && start > 0) {
        --start;
        if (start > 0 && all.at(start).isLowSurrogate() && all.at(start - 1).isHighSurrogate())
            --start;
        --excess;
    }
    // The removal fires textChanged again; the flag keeps typed() from running inside itself, and
    // the outer call emits the result.
    settingNote_ = true;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    box_->setTextCursor(cursor);
    settingNote_ = false;
}

} // namespace halcyra
