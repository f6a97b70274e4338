#include "HistoryWindow.h"

#include "DataFiles.h"
#include "HistoryLog.h"
#include "HistoryTitles.h"
#include "LineListModel.h"
#include "TextCase.h"
#include "TextCodec.h"

namespace halcyra {

HistoryWindow::HistoryWindow(SecondaryContext& context) : SecondaryWindow(WindowKind::History, context) {
    picHelp_->raise();
}

void HistoryWindow::load() {
    lines_->setLines({});
    std::vector<std::string> records(kMaxRecords + 1);
    rawRecords_.clear();
    readDataFile(ctx_.billDir + kHistoryFileName, "Too many History entries!", [&](std::istream& in) {
        return readRecords(in, [&](int n, std::string_view record) {
            records[static_cast<std::size_t>(n)] = cp1252ToUtf8(record);
            rawRecords_.push_back(records[static_cast<std::size_t>(n)]);
            return true;
        });
    });

    titled_ = false;
    PageTable pages;
    if (readDataFile(ctx_.programDir + "/files.zr", "Too many files!",
                     [&](std::istream& in) { return readFilesTable(in, pages); }) == ReadOutcome::Complete) {
        HistoryListing listing = buildHistoryListing(records, pages.file, pages.title);
        if (HistFile_.size() < listing.files.size())
            HistFile_.resize(listing.files.size());
        std::copy(listing.files.begin(), listing.files.end(), HistFile_.begin());
        std::vector<QString> lines;
        for (const auto& title : listing.lines)
            lines.push_back(QString::fromStdString(title));
        lines_->setLines(std::move(lines));
        titled_ = true;
    }
    if (!titled_) {
        std::vector<QString> lines;
        for (const auto& r : rawRecords_)
            lines.push_back(QString::fromStdString(r));
        lines_->setLines(std::move(lines));
    }
    present();
}

void HistoryWindow::listAction() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const auto r = static_cast<std::size_t>(row);
    std::string page;
    if (titled_ && r < HistFile_.size()) {
        page = std::string(trimSpaces(HistFile_[r]));
    } else if (!titled_ && r < rawRecords_.size()) {
        // A raw log line names its page between its quotation marks.
        std::string_view record = trimSpaces(rawRecords_[r]);
        if (record.size() >= 2 && record.front() == '"' && record.back() == '"')
            record = record.substr(1, record.size() - 2);
        page = std::string(record);
    }
    if (!page.empty())
        openInViewer(ctx_.fileLocn + page);
}

} // namespace halcyra
