#include "IndexWindow.h"

#include "LineListModel.h"
#include "SearchWindow.h"
#include "Twips.h"


namespace halcyra {

IndexWindow::IndexWindow(SecondaryContext& context) : SecondaryWindow(WindowKind::Index, context) {
    QFont f = font();
    f.setPointSizeF(9.75);
    txtInput_ = new QLineEdit(this);
    txtInput_->setObjectName("txtInput");
    txtInput_->setAccessibleName("Word begins with");
    txtInput_->setFont(f);
    txtInput_->setGeometry(twipsToPixels(360), twipsToPixels(600), twipsToPixels(8535), twipsToPixels(360));
    connect(txtInput_, &QLineEdit::textChanged, this, &IndexWindow::rebuildList);

    auto* lblIndex = new QLabel("Index Results:", this);
    lblIndex->setObjectName("lblIndex");
    lblIndex->setFont(f);
    lblIndex->setGeometry(twipsToPixels(360), twipsToPixels(1320), twipsToPixels(2055), twipsToPixels(255));

    lblFound_ = new QLabel("Found:", this);
    lblFound_->setObjectName("lblFound");
    lblFound_->setFont(f);
    lblFound_->setGeometry(twipsToPixels(7680), twipsToPixels(1320), twipsToPixels(2175), twipsToPixels(375));
    picHelp_->raise();
}

void IndexWindow::load() {
    if (!filter_) {
        const auto outcome = readDataFile(ctx_.programDir + "/words.zr", "Too many words!",
                                          [this](std::istream& in) { return readWordsTable(in, words_, false); });
        filter_ = std::make_unique<IndexFilter>(words_);
        if (outcome == ReadOutcome::Failed)
            return; // the words read so far stay; the next visit shows the window
    }
    present();
}

void IndexWindow::rebuildList() {
    if (!filter_)
        return;
    const std::vector<int> matches = filter_->matching(txtInput_->text().toStdString());
    std::vector<QString> lines;
    lines.reserve(matches.size());
    for (int n : matches)
        lines.push_back(QString::fromStdString(words_.word[static_cast<std::size_t>(n)]) + ' ');
    lines_->setLines(std::move(lines));
    lblFound_->setText(QString("Found:  %1 words").arg(matches.size()));
}

void IndexWindow::listAction() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString word = lines_->line(row);
    takeMyStateAndPlace(ctx_.viewer);
    auto* search = static_cast<SearchWindow*>(ctx_.window(WindowKind::Search));
    takeMyStateAndPlace(search);
    // A word chosen before the search page was ever opened still finds its pages.
    search->loadData();
    search->searchFor(word);
    ctx_.navigate(ctx_.fileLocn + "search.zr");
    hide();
}

QWidget* IndexWindow::typingTarget() const { return txtInput_; }

void IndexWindow::layoutExtras(const ListAreaLayout& l) {
    txtInput_->resize(l.inputWidth, txtInput_->height());
}

} // namespace halcyra
