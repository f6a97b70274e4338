#include "SearchWindow.h"

#include "LineListModel.h"
#include "Twips.h"

#include <QKeyEvent>

namespace halcyra {
namespace {

QFont listAreaFont(const QWidget* w) {
    QFont f = w->font();
    f.setPointSizeF(9.75);
    return f;
}

} // namespace

SearchWindow::SearchWindow(SecondaryContext& context) : SecondaryWindow(WindowKind::Search, context) {
    txtInput_ = new QLineEdit(this);
    txtInput_->setObjectName("txtInput");
    txtInput_->setAccessibleName("Search for");
    txtInput_->setFont(listAreaFont(this));
    txtInput_->setGeometry(twipsToPixels(360), twipsToPixels(600), twipsToPixels(8535), twipsToPixels(360));
    connect(txtInput_, &QLineEdit::returnPressed, this, &SearchWindow::runSearch);

    cmdFTS_ = new QPushButton("&Search", this);
    cmdFTS_->setObjectName("cmdFTS");
    cmdFTS_->setFont(listAreaFont(this));
    cmdFTS_->setGeometry(twipsToPixels(9240), twipsToPixels(600), twipsToPixels(1335), twipsToPixels(375));
    connect(cmdFTS_, &QPushButton::clicked, this, &SearchWindow::runSearch);

    auto* lblSearch = new QLabel("Search Results:", this);
    lblSearch->setObjectName("lblSearch");
    lblSearch->setFont(listAreaFont(this));
    lblSearch->setGeometry(twipsToPixels(360), twipsToPixels(1320), twipsToPixels(2055), twipsToPixels(255));

    lblFound_ = new QLabel("Found:", this);
    lblFound_->setObjectName("lblFound");
    lblFound_->setFont(listAreaFont(this));
    lblFound_->setGeometry(twipsToPixels(7680), twipsToPixels(1320), twipsToPixels(2175), twipsToPixels(375));

    lbResults_->installEventFilter(this);
    picHelp_->raise();
}

void SearchWindow::loadData() {
    if (index_)
        return;
    readDataFile(ctx_.programDir + "/files.zr", "Too many files!",
                 [this](std::istream& in) { return readFilesTable(in, pages_); });
    readDataFile(ctx_.programDir + "/words.zr", "Too many words!",
                 [this](std::istream& in) { return readWordsTable(in, words_, true); });
    index_ = std::make_unique<SearchIndex>(pages_, words_);
}

void SearchWindow::load() {
    loadData();
    present();
}

void SearchWindow::searchFor(const QString& text) {
    txtInput_->setText(text);
    runSearch();
}

void SearchWindow::runSearch() {
    if (!index_)
        return;
    auto result = index_->search(txtInput_->text().toStdString());
    if (!result)
        return;
    std::vector<QString> lines;
    lines.reserve(result->lines.size());
    for (const auto& l : result->lines)
        lines.push_back(QString::fromStdString(l));
    lines_->setLines(std::move(lines));
    HitFile_ = std::move(result->files);
    lblFound_->setText(QString("Found:  %1 pages").arg(HitFile_.size()));
}

void SearchWindow::listAction() {
    const int row = selectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= HitFile_.size())
        return;
    openInViewer(ctx_.fileLocn + HitFile_[static_cast<std::size_t>(row)]);
}

QWidget* SearchWindow::typingTarget() const { return txtInput_; }

void SearchWindow::layoutExtras(const ListAreaLayout& l) {
    txtInput_->resize(l.inputWidth, txtInput_->height());
    cmdFTS_->move(l.buttonLeft, cmdFTS_->y());
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbResults_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            listAction();
            return true;
        }
    }
    return SecondaryWindow::eventFilter(watched, event);
}

} // namespace halcyra
