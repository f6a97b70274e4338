/*
 * Shows the logged page visits as a list and turns a chosen row back into a page address. Each
 * load reads the log afresh, then the page table; a complete table gives titles, otherwise the log
 * records themselves are listed. The flag titled_ tells listAction() which vector the selected row
 * indexes, so the list, the flag and the vectors have to change together in load().
 */
#include "HistoryWindow.h"

#include "DataFiles.h"
#include "HistoryLog.h"
#include "HistoryTitles.h"
#include "PlatformNames.h"
#include "TextCase.h"
#include "TextCodec.h"

namespace halcyra {
namespace {

const SecondaryLook kLook{.kind = WindowKind::History,
                          .objectName = "frmHist",
                          .caption = "Halcyra - History",
                          .listName = "Visited pages",
                          .otherWindow = {"cmdSearch", "&Search"},
                          .otherKind = WindowKind::Search,
                          .listTwips = QRect(360, 480, 10215, 3570)};

QStringList asLines(const std::vector<std::string>& texts) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto& t : texts)
        lines.push_back(QString::fromStdString(t));
    return lines;
}

} // namespace

HistoryWindow::HistoryWindow(FrameServices& services, std::string userDataDir,
                             std::string programDir, std::string courseAddress)
    : SecondaryWindow(kLook, services), userDataDir_(std::move(userDataDir)),
      programDir_(std::move(programDir)), courseAddress_(std::move(courseAddress)) {
    raiseHelp();
}

// Defined here, where PageNames is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::load() {
    lines_->setStringList({});
    rawRecords_.clear();
    readDataFile(userDataDir_ + kHistoryFileName, "Too many History entries!",
                 [&](std::istream& in) {
                     return readRecords(in, [&](int, std::string_view record) {
                         rawRecords_.push_back(cp1252ToUtf8(record));
                         return true;
                     });
                 });

    PageTable pages;
    // Read into a local table, so that an incomplete read leaves pages_ and names_ as a matching
    // pair for the next visit.
    titled_ = readDataFile(pathIn(programDir_, {"files.zr"}), "Too many files!",
                           [&](std::istream& in) { return readFilesTable(in, pages); }) ==
              ReadOutcome::Complete;
    if (titled_) {
        // The names are prepared again only when the table differs. Both members change together,
        // because the page numbers in a listing index both.
        if (!names_ || !(pages == pages_)) {
            pages_ = std::move(pages);
            names_ = std::make_unique<PageNames>(pages_);
        }
        const HistoryListing listing = buildHistoryListing(rawRecords_, *names_);
        // Lines beyond this listing keep the pages of an earlier, longer one; they are never read.
        if (visitedPages_.size() < listing.pages.size())
            visitedPages_.resize(listing.pages.size());
        QStringList lines;
        lines.reserve(static_cast<qsizetype>(listing.pages.size()));
        for (std::size_t i = 0; i < listing.pages.size(); ++i) {
            visitedPages_[i] = names_->file(listing.pages[i]);
            lines.push_back(QString::fromStdString(pages_.title(listing.pages[i])));
        }
        lines_->setStringList(lines);
    } else {
        lines_->setStringList(asLines(rawRecords_));
    }
    emit filled();
    present();
}

void HistoryWindow::listAction() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const auto r = static_cast<std::size_t>(row);
    std::string page;
    if (titled_ && r < visitedPages_.size()) {
        page = std::string(trimSpaces(visitedPages_[r]));
    } else if (!titled_ && r < rawRecords_.size()) {
        // A raw log line names its page between its quotation marks.
        std::string_view record = trimSpaces(rawRecords_[r]);
        // The size test matters for a lone quotation mark, which is front and back at once: size()
        // - 2 would wrap around. A record "a.zr" with its marks gives a.zr.
        if (record.size() >= 2 && record.front() == '"' && record.back() == '"')
            record = record.substr(1, record.size() - 2);
        page = std::string(record);
    }
    if (!page.empty())
        emit pageAsked(QString::fromStdString(courseAddress_ + page));
}

} // namespace halcyra
