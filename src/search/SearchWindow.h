#pragma once

#include "DataFiles.h"
#include "Search.h"
#include "SecondaryWindow.h"

#include <QLineEdit>
#include <functional>
#include <memory>
#include <vector>

class QPushButton;

namespace halcyra {

class OpenedLines;

// The search window (object name "frmSearch"): one or two words typed, the matching pages listed
// by title, those the trainee has opened marked; a chosen page opens in the viewer.
class SearchWindow final : public SecondaryWindow {
    Q_OBJECT

public:
    // `opened` tells whether the trainee has opened a page (by its file name).
    SearchWindow(FrameServices& services, std::string programDir, std::string courseAddress,
                 std::function<bool(const std::string& page)> opened = {});

    // The page and word tables from files.zr and words.zr, then the window.
    void load() override;
    // The tables alone, once per run.
    void loadData();
    // A word handed over by the keyword index: it goes into the box and is searched for.
    void searchFor(const QString& text);
    // The words the listed pages were found for.
    const QString& searchedWords() const { return searched_; }

protected:
    void listAction() override;
    QWidget* typingTarget() const override;
    bool enterActsOnList() const override { return false; }
    void layoutListArea(const ListAreaLayout& l) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSearch();

    std::string programDir_, courseAddress_;
    QLineEdit* query_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QLabel* foundCount_ = nullptr;
    PageTable pages_;
    WordTable words_;
    std::unique_ptr<SearchIndex> index_;
    std::vector<int> resultPages_; // the page of each line of the list
    std::function<bool(const std::string& page)> opened_;
    OpenedLines* openedLines_ = nullptr;
    QString searched_;
};

} // namespace halcyra
