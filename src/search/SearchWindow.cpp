#include "SearchWindow.h"

#include "LiveAnnouncement.h"
#include "OpenedLines.h"
#include "PlatformNames.h"
#include "TwipsRect.h"
#include <QStringListModel>

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace halcyra {
namespace {

const SecondaryLook kLook{.kind = WindowKind::Search,
                          .objectName = "frmSearch",
                          .caption = "Halcyra - Search",
                          .listName = "Search results",
                          .otherWindow = {"cmdIndex", "&Index"},
                          .otherKind = WindowKind::Index,
                          .listTwips = QRect(360, 1680, 10215, 2400)};

// The controls above the list, in twips.
const QRect kQueryBoxTwips(360, 600, 8535, 360);
const QRect kSearchButtonTwips(9240, 600, 1335, 375);
const QRect kResultsLabelTwips(360, 1320, 2055, 255);
const QRect kFoundLabelTwips(7680, 1320, 2175, 375);

} // namespace

SearchWindow::SearchWindow(FrameServices& services, std::string programDir,
                           std::string courseAddress,
                           std::function<bool(const std::string& page)> opened)
    : SecondaryWindow(kLook, services), programDir_(std::move(programDir)),
      courseAddress_(std::move(courseAddress)), opened_(std::move(opened)) {
    // The frame's plain lines replaced by lines that know the pages opened.
    openedLines_ = new OpenedLines(this);
    QItemSelectionModel* plainSelection = list_->selectionModel();
    list_->setModel(openedLines_);
    delete plainSelection;
    delete lines_;
    lines_ = openedLines_;
    query_ = addWordBox("Search for", kQueryBoxTwips);
    connect(query_, &QLineEdit::returnPressed, this, &SearchWindow::runSearch);

    searchButton_ = new QPushButton("&Search", this);
    searchButton_->setObjectName("cmdFTS");
    searchButton_->setFont(listAreaFont());
    searchButton_->setGeometry(twipsRect(kSearchButtonTwips));
    connect(searchButton_, &QPushButton::clicked, this, &SearchWindow::runSearch);

    addLabel("Search Results:", "lblSearch", kResultsLabelTwips);
    foundCount_ = addLabel("Found:", "lblFound", kFoundLabelTwips);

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
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(result->pages.size()));
    std::vector<bool> opened;
    opened.reserve(result->pages.size());
    for (int page : result->pages) {
        lines.push_back(QString::fromStdString(index_->line(page)));
        opened.push_back(opened_ && opened_(index_->file(page)));
    }
    openedLines_->setLines(lines, std::move(opened));
    resultPages_ = std::move(result->pages);
    searched_ = query_->text();
    foundCount_->setText(foundText(resultPages_.size(), "page"));
    LiveAnnouncement::sayIn(this, foundCount_->text());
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
