#pragma once

#include "SearchData.h"
#include "SecondaryWindow.h"
#include "ShownTitles.h"

#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;

namespace halcyra {

class OpenedLines;

// Where the search window finds the course's search data, and how it tells whether they are the
// course's.
struct SearchDataSource {
    SearchDataPlace place;
    // The title of a page of the course as the indexer reads it, nothing for a page the course
    // lacks; empty when the course's pages cannot be read cheaply (a web server's).
    std::function<std::optional<std::string>(const std::string& file)> courseTitle = {};
    // For a course whose pages cannot be read cheaply: the course pages the viewer has shown, with
    // their titles, which tell instead as more are shown. Nothing is checked without either.
    const ShownPages* shown = nullptr;
};

// The search window (object name "frmSearch"): one or two words typed, the matching pages listed
// by title, those the trainee has opened marked; a chosen page opens in the viewer. It searches
// the course's complete index when there is one, else files.zr and words.zr; data that are
// another course's list nothing and say so (label "lblData").
class SearchWindow final : public SecondaryWindow {
    Q_OBJECT

public:
    // `opened` tells whether the trainee has opened a page (by its file name).
    SearchWindow(FrameServices& services, SearchDataSource data, std::string courseAddress,
                 std::function<bool(const std::string& page)> opened = {});

    // The search data, then the window.
    void load() override;
    // The search data alone, once per run.
    void loadData();
    // A word handed over by the keyword index: it goes into the box and is searched for.
    void searchFor(const QString& text);
    // The words the listed pages were found for, by the rule of words (see typedWords).
    const QStringList& searchedWords() const { return searched_; }

protected:
    void listAction() override;
    QWidget* typingTarget() const override;
    bool enterActsOnList() const override { return false; }
    void layoutListArea(const ListAreaLayout& l) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void runSearch();

    void checkBelonging();
    void checkShownTitles();
    void nameOthersData(const Belonging& belonging);

    SearchDataSource data_;
    std::string courseAddress_;
    QLineEdit* query_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QLabel* foundCount_ = nullptr;
    QLabel* dataNote_ = nullptr;
    std::unique_ptr<PageFinder> finder_;
    std::optional<ShownTitleCheck> shownCheck_;
    bool othersData_ = false;
    std::vector<std::string> resultFiles_; // the page of each line of the list
    std::function<bool(const std::string& page)> opened_;
    OpenedLines* openedLines_ = nullptr;
    QStringList searched_;
};

} // namespace halcyra
