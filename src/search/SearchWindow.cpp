#include "SearchWindow.h"

#include "LineListModel.h"
#include "PlatformNames.h"
#include "Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace halcyra {
namespace {

const SecondaryLook kLook{
    WindowKind::Search,     "frmSearch",       "Halcyra - Search",           "Search results",
    {"cmdIndex", "&Index"}, WindowKind::Index, QRect(360, 1680, 10215, 2400)};

QFont listAreaFont(const QWidget* w) {
    QFont f = w->font();
    f.setPointSizeF(9.75);
    return f;
}

QLabel* label(QWidget* window, const char* text, const char* name, const QRect& twips) {
    auto* l = new QLabel(text, window);
    l->setObjectName(name);
    l->setFont(listAreaFont(window));
    l->setGeometry(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                   twipsToPixels(twips.height()));
    return l;
}

} // namespace

SearchWindow::SearchWindow(FrameServices& services, std::string programDir,
                           std::string courseAddress)
    : SecondaryWindow(kLook, services), programDir_(std::move(programDir)),
      courseAddress_(std::move(courseAddress)) {
    query_ = new QLineEdit(this);
    query_->setObjectName("txtInput");
    query_->setAccessibleName("Search for");
    query_->setFont(listAreaFont(this));
    query_->setGeometry(twipsToPixels(360), twipsToPixels(600), twipsToPixels(8535),
                        twipsToPixels(360));
    connect(query_, &QLineEdit::returnPressed, this, &SearchWindow::runSearch);

    searchButton_ = new QPushButton("&Search", this);
    searchButton_->setObjectName("cmdFTS");
    searchButton_->setFont(listAreaFont(this));
    searchButton_->setGeometry(twipsToPixels(9240), twipsToPixels(600), twipsToPixels(1335),
                               twipsToPixels(375));
    connect(searchButton_, &QPushButton::clicked, this, &SearchWindow::runSearch);

    label(this, "Search Results:", "lblSearch", QRect(360, 1320, 2055, 255));
    foundCount_ = label(this, "Found:", "lblFound", QRect(7680, 1320, 2175, 375));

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
    foundCount_->setText(QString("Found:  %1 pages").arg(resultPages_.size()));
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
