/*
 * Runs searches over the course's pages and lists the hits. loadData makes one finder_, from the
 * complete index or else from the two tables, and later searches go through it; until then a
 * search does nothing. runSearch fills the lines, their marks and resultFiles_ in step, so that a
 * row number leads listAction to the file it emits in pageAsked. While othersData_ is set a search
 * lists nothing; where the pages shown are the evidence, that verdict is formed anew at each
 * showing and search.
 */
#include "SearchWindow.h"

#include "CompleteIndex.h"
#include "LiveAnnouncement.h"
#include "OpenedLines.h"
#include "PlatformNames.h"
#include "Search.h"
#include "TwipsRect.h"
#include <QStringListModel>

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>
#include <filesystem>

Q_LOGGING_CATEGORY(lcSearch, "halcyra.search")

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
const QRect kDataNoteTwips(360, 990, 10215, 300);

} // namespace

SearchWindow::SearchWindow(FrameServices& services, SearchDataSource data,
                           std::string courseAddress,
                           std::function<bool(const std::string& page)> opened)
    : SecondaryWindow(kLook, services), data_(std::move(data)),
      courseAddress_(std::move(courseAddress)), opened_(std::move(opened)) {
    // The frame's plain lines replaced by lines that know the pages opened.
    openedLines_ = new OpenedLines(this);
    // setModel gives the view a new selection model and leaves the old one alive, so the old one
    // is fetched before the switch and deleted after it. The frame's own lines go only once the
    // view has let go of them, and lines_ is then pointed at the new model so that it never names
    // a deleted one.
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
    dataNote_ = addLabel("", "lblData", kDataNoteTwips);
    dataNote_->hide();

    // Lets eventFilter see the list's key presses before the list does.
    list_->installEventFilter(this);
    orderTabs({query_, searchButton_});
    raiseHelp();
}

void SearchWindow::loadData() {
    // A finder once made is kept, so a later load only shows the window again.
    if (finder_)
        return;
    const std::string& folder = data_.place.folder;
    const std::string complete = pathIn(folder, {kCompleteIndexName});
    std::error_code ec;
    // With ec given, a path that cannot be examined counts as absent instead of throwing, and the
    // two tables are used.
    if (std::filesystem::exists(complete, ec)) {
        std::string why;
        finder_ = CompleteIndex::open(complete, why);
        if (finder_)
            qCInfo(lcSearch) << "searching the complete index" << complete.c_str();
        else
            qCWarning(lcSearch).noquote()
                << "the complete index" << complete.c_str() << "cannot be read:" << why.c_str()
                << "- searching files.zr and words.zr instead";
    }
    // Reached both without a complete index and with one that did not open. The outcomes of the
    // two reads are not looked at: the finder is made from whatever the tables hold, so finder_ is
    // set by the time checkBelonging uses it.
    if (!finder_) {
        PageTable pages;
        WordTable words;
        readDataFile(pathIn(folder, {"files.zr"}), "Too many files!",
                     [&](std::istream& in) { return readFilesTable(in, pages); });
        readDataFile(pathIn(folder, {"words.zr"}), "Too many words!",
                     [&](std::istream& in) { return readWordsTable(in, words, true); });
        finder_ = std::make_unique<PairFinder>(std::move(pages), std::move(words));
        qCInfo(lcSearch) << "searching files.zr and words.zr in" << folder.c_str();
    }
    checkBelonging();
}

// Data made for another course would list its titles and open this course's pages of the same
// names: they are named as such, and list nothing.
void SearchWindow::checkBelonging() {
    // The pages shown go before courseTitle when both are given. Their check is kept in
    // shownCheck_ to be repeated, while the one by courseTitle is made once, with the loading.
    if (data_.shown) {
        shownCheck_.emplace(finder_->listedPages());
        checkShownTitles();
        return;
    }
    if (!data_.courseTitle)
        return;
    // The qualified name is needed, as the member function of the same name hides the free one
    // here.
    const Belonging belonging = halcyra::checkBelonging(finder_->listedPages(), data_.courseTitle);
    if (!belonging.belongs)
        nameOthersData(belonging);
}

// Told again from the pages shown so far, at each showing and each search: either way, as a
// retitled contents page is overruled by the pages that follow it.
void SearchWindow::checkShownTitles() {
    // Empty until the data are loaded, and for good when the source gives no shown pages.
    if (!shownCheck_)
        return;
    const Belonging belonging = shownCheck_->check(data_.shown->pages());
    // Only a change of verdict acts, so repeating the check neither logs nor sets the note again.
    if (!belonging.belongs && !othersData_) {
        nameOthersData(belonging);
    } else if (belonging.belongs && othersData_) {
        // Lifting the verdict does not bring back an emptied list; the next search fills it. With
        // 5 pages checked and 1 differing, the log says 4 of 5 agree.
        othersData_ = false;
        dataNote_->hide();
        qCInfo(lcSearch).noquote()
            << "the search data in" << QString::fromStdString(data_.place.folder)
            << "are this course's after all:" << belonging.checked - belonging.differing << "of"
            << belonging.checked << "pages shown agree";
    }
}

void SearchWindow::nameOthersData(const Belonging& belonging) {
    othersData_ = true;
    const QString where = QString::fromStdString(data_.place.folder);
    qCWarning(lcSearch).noquote() << "the search data in" << where
                                  << "are not this course's:" << belonging.differing << "of"
                                  << belonging.checked
                                  << "pages checked differ (" +
                                         QString::fromStdString(belonging.example) +
                                         "); the search lists nothing";
    dataNote_->setText("The search data in " + where +
                       " are another course's: no page is listed. Index the course again.");
    dataNote_->setToolTip(QString::fromStdString(belonging.example));
    dataNote_->show();
    // Lines and files are emptied together, or a row left in the list would no longer match
    // resultFiles_.
    if (!resultFiles_.empty()) { // listed before the data were found out
        resultFiles_.clear();
        openedLines_->setLines({}, {});
        foundCount_->setText(foundText(0, "page"));
    }
}

void SearchWindow::load() {
    loadData();
    emit filled();
    present();
}

void SearchWindow::searchFor(const QString& text) {
    // Setting the text does not emit returnPressed, so the search has to be started by hand.
    query_->setText(text);
    runSearch();
}

void SearchWindow::runSearch() {
    if (!finder_)
        return;
    // Comes before the search, so that othersData_ already counts the pages shown since the last
    // one.
    checkShownTitles();
    auto found = finder_->find(query_->text().toStdString());
    // Without a result the previous list, its count and searched_ all stay as they were.
    if (!found)
        return;
    // Emptied rather than returned from, so that the old lines go too and the count is set to 0.
    if (othersData_)
        found->clear();
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(found->size()));
    std::vector<bool> opened;
    opened.reserve(found->size());
    resultFiles_.clear();
    for (FoundPage& page : *found) {
        lines.push_back(QString::fromStdString(page.line));
        // Asked before page.file is moved away on the next line. Without an opened_ function no
        // line is marked.
        opened.push_back(opened_ && opened_(page.file));
        resultFiles_.push_back(std::move(page.file));
    }
    openedLines_->setLines(lines, std::move(opened));
    searched_.clear();
    for (const std::string& word : typedWords(query_->text().toStdString()))
        searched_.push_back(QString::fromStdString(word));
    foundCount_->setText(foundText(resultFiles_.size(), "page"));
    LiveAnnouncement::sayIn(this, foundCount_->text());
}

void SearchWindow::listAction() {
    const int row = selectedRow();
    // The row must also have a file in resultFiles_, whose order is that of the lines.
    if (row < 0 || static_cast<std::size_t>(row) >= resultFiles_.size())
        return;
    // The name is joined on with nothing between, so courseAddress_ has to end in its own
    // separator: "zr/" and "a.htm" give "zr/a.htm".
    emit pageAsked(
        QString::fromStdString(courseAddress_ + resultFiles_[static_cast<std::size_t>(row)]));
}

QWidget* SearchWindow::typingTarget() const {
    return query_;
}

void SearchWindow::layoutListArea(const ListAreaLayout& l) {
    query_->resize(l.searchBoxWidth, query_->height());
    searchButton_->move(l.searchButtonLeft, searchButton_->y());
}

void SearchWindow::showEvent(QShowEvent* event) {
    SecondaryWindow::showEvent(event);
    // The viewer may have shown more pages while this window was hidden, and they can turn the
    // verdict either way.
    checkShownTitles();
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Enter is the keypad's key. True ends the event here, so the list does not act on it
        // as well; other keys go on to the frame's filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            listAction();
            return true;
        }
    }
    return SecondaryWindow::eventFilter(watched, event);
}

} // namespace halcyra
