#include "SearchWindow.h"

#include "LineListModel.h"
#include "PlatformNames.h"
#include "TwipsRect.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace halcyra {
namespace {

const SecondaryLook kLook{
    WindowKind::Search,     "frmSearch",       "Halcyra - Search",           "Search results",
    {"cmdIndex", "&Index"}, WindowKind::Index, QRect(360, 1680, 10215, 2400)};

} // namespace

SearchWindow::SearchWindow(FrameServices& services, std::string programDir,
                           std::string courseAddress)
    : SecondaryWindow(kLook, services), programDir_(std::move(programDir)),
      courseAddress_(std::move(courseAddress)) {
    query_ = addWordBox("Search for", QRect(360, 600, 8535, 360));
    connect(query_, &QLineEdit::returnPressed, this, &SearchWindow::runSearch);

    searchButton_ = new QPushButton("&Search", this);
    searchButton_->setObjectName("cmdFTS");
    searchButton_->setFont(listAreaFont());
    searchButton_->setGeometry(twipsRect(9240, 600, 1335, 375));
    connect(searchButton_, &QPushButton::clicked, this, &SearchWindow::runSearch);

    addLabel("Search Results:", "lblSearch", QRect(360, 1320, 2055, 255));
    foundCount_ = addLabel("Found:", "lblFound", QRect(7680, 1320, 2175, 375));

    list_->installEventFilter(this);
    orderTabs({query_, searchButton_});
    raiseHelp();
}

void SearchWindow::loadData() {
    if (index_)
        return;
    readDataFile(pathIn(programDir_, {"files.zr"}), "Too many files!",
                 [this](std::istream& in) { return readFilesTable(in, pages_); });
    readDataFile(pathIn(programDir_, {"words.zr"}), "Too many words!",
                 [this](std::istream& in) { return readWordsTable(in, words_, true); });
    index_ = std::make_unique<SearchIndex>(pages_, words_);
}

void SearchWindow::load() {
    loadData();
    emit filled();
    present();
}

void SearchWindow::searchFor(const QString& text) {
    query_->setText(text);
    runSearch();
}

void SearchWindow::runSearch() {
    if (!index_)
        return;
    auto result = index_->search(query_->text().toStdString());
    if (!result)
        return;
    std::vector<QString> lines;
    lines.reserve(result->pages.size());
    for (int page : result->pages)
        lines.push_back(QString::fromStdString(index_->line(page)));
    lines_->setLines(std::move(lines));
    resultPages_ = std::move(result->pages);
    foundCount_->setText(foundText(resultPages_.size(), "page"));
}

void SearchWindow::listAction() {
    const int row = selectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= resultPages_.size())
        return;
    emit pageAsked(QString::fromStdString(
        courseAddress_ + index_->file(resultPages_[static_cast<std::size_t>(row)])));
}

QWidget* SearchWindow::typingTarget() const {
    return query_;
}

void SearchWindow::layoutListArea(const ListAreaLayout& l) {
    query_->resize(l.searchBoxWidth, query_->height());
    searchButton_->move(l.searchButtonLeft, searchButton_->y());
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            listAction();
            return true;
        }
    }
    return SecondaryWindow::eventFilter(watched, event);
}

} // namespace halcyra
