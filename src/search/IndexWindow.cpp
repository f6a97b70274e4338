#include "IndexWindow.h"

#include "LineListModel.h"
#include "PlatformNames.h"
#include "Twips.h"

#include <QLabel>

namespace halcyra {
namespace {

const SecondaryLook kLook{WindowKind::Index,
                          "frmIndex",
                          "Halcyra - Index",
                          "Index words",
                          {"cmdSearch", "&Search"},
                          WindowKind::Search,
                          QRect(360, 1680, 10215, 2400)};

} // namespace

IndexWindow::IndexWindow(FrameServices& services, std::string programDir)
    : SecondaryWindow(kLook, services), programDir_(std::move(programDir)) {
    QFont f = font();
    f.setPointSizeF(9.75);
    typed_ = new QLineEdit(this);
    typed_->setObjectName("txtInput");
    typed_->setAccessibleName("Word begins with");
    typed_->setFont(f);
    typed_->setGeometry(twipsToPixels(360), twipsToPixels(600), twipsToPixels(8535),
                        twipsToPixels(360));
    connect(typed_, &QLineEdit::textChanged, this, &IndexWindow::rebuildList);

    auto* heading = new QLabel("Index Results:", this);
    heading->setObjectName("lblIndex");
    heading->setFont(f);
    heading->setGeometry(twipsToPixels(360), twipsToPixels(1320), twipsToPixels(2055),
                         twipsToPixels(255));

    foundCount_ = new QLabel("Found:", this);
    foundCount_->setObjectName("lblFound");
    foundCount_->setFont(f);
    foundCount_->setGeometry(twipsToPixels(7680), twipsToPixels(1320), twipsToPixels(2175),
                             twipsToPixels(375));
    orderTabs({typed_});
    raiseHelp();
}

void IndexWindow::load() {
    if (!filter_) {
        const auto outcome =
            readDataFile(pathIn(programDir_, {"words.zr"}), "Too many words!",
                         [this](std::istream& in) { return readWordsTable(in, words_, false); });
        filter_ = std::make_unique<IndexFilter>(words_);
        if (outcome == ReadOutcome::Failed)
            return; // the words read so far stay; the next visit shows the window
    }
    emit filled();
    present();
}

void IndexWindow::rebuildList() {
    if (!filter_)
        return;
    const std::vector<int> matches = filter_->matching(typed_->text().toStdString());
    std::vector<QString> lines;
    lines.reserve(matches.size());
    for (int n : matches)
        lines.push_back(QString::fromStdString(words_.word(n)) + ' ');
    lines_->setLines(std::move(lines));
    foundCount_->setText(QString("Found:  %1 words").arg(matches.size()));
}

void IndexWindow::listAction() {
    const int row = selectedRow();
    if (row >= 0)
        emit wordChosen(lines_->line(row));
}

QWidget* IndexWindow::typingTarget() const {
    return typed_;
}

void IndexWindow::layoutListArea(const ListAreaLayout& l) {
    typed_->resize(l.indexBoxWidth, typed_->height());
}

} // namespace halcyra
