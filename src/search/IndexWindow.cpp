/*
 * Narrows the words of words.zr to those that match what is typed. The first load reads the table
 * into words_ and builds the filter; from then on each change of the text runs rebuildList, which
 * sets the list and the count together. A chosen line leaves as the wordChosen signal, so this
 * window itself searches no pages.
 */
#include "IndexWindow.h"

#include "LiveAnnouncement.h"
#include "PlatformNames.h"
#include "TwipsRect.h"
#include <QStringListModel>

#include <QLabel>

namespace halcyra {
namespace {

const SecondaryLook kLook{.kind = WindowKind::Index,
                          .objectName = "frmIndex",
                          .caption = "Halcyra - Index",
                          .listName = "Index words",
                          .otherWindow = {"cmdSearch", "&Search"},
                          .otherKind = WindowKind::Search,
                          .listTwips = QRect(360, 1680, 10215, 2400)};

} // namespace

IndexWindow::IndexWindow(FrameServices& services, std::string programDir)
    : SecondaryWindow(kLook, services), programDir_(std::move(programDir)) {
    typed_ = addWordBox("Word begins with", QRect(360, 600, 8535, 360));
    connect(typed_, &QLineEdit::textChanged, this, &IndexWindow::rebuildList);
    addLabel("Index Results:", "lblIndex", QRect(360, 1320, 2055, 255));
    foundCount_ = addLabel("Found:", "lblFound", QRect(7680, 1320, 2175, 375));
    orderTabs({typed_});
    raiseHelp();
}

void IndexWindow::load() {
    if (!filter_) {
        // The false leaves the page lists out, as only the words are shown here.
        const auto outcome =
            readDataFile(pathIn(programDir_, {"words.zr"}), "Too many words!",
                         [this](std::istream& in) { return readWordsTable(in, words_, false); });
        // Built whatever the outcome, so the file is read once: a later load finds filter_ set and
        // goes straight to showing the window.
        filter_ = std::make_unique<IndexFilter>(words_);
        if (outcome == ReadOutcome::Failed)
            return; // the words read so far stay; the next visit shows the window
    }
    emit filled();
    present();
}

void IndexWindow::rebuildList() {
    // The box is connected from the constructor on, so text can change before load has built the
    // filter.
    if (!filter_)
        return;
    const std::vector<int> matches = filter_->matching(typed_->text().toStdString());
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(matches.size()));
    // Each line ends in a blank, and listAction hands it on as it stands: the word "valve" is
    // emitted as "valve ".
    for (int n : matches)
        lines.push_back(QString::fromStdString(words_.word(n)) + ' ');
    lines_->setStringList(lines);
    foundCount_->setText(foundText(matches.size(), "word"));
    // Said once the typing pauses, not over the echo of every letter.
    LiveAnnouncement::sayIn(this, foundCount_->text(), LiveAnnouncement::kAfterTypingMs);
}

void IndexWindow::listAction() {
    const int row = selectedRow();
    if (row >= 0)
        emit wordChosen(lines_->stringList().at(row));
}

QWidget* IndexWindow::typingTarget() const {
    return typed_;
}

void IndexWindow::layoutListArea(const ListAreaLayout& l) {
    typed_->resize(l.indexBoxWidth, typed_->height());
}

} // namespace halcyra
