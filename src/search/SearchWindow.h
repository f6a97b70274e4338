#pragma once

#include "DataFiles.h"
#include "Search.h"
#include "SecondaryWindow.h"

#include <QLineEdit>
#include <memory>

namespace halcyra {

// frmSearch: one or two words typed, the matching pages listed by title; a chosen page opens in
// the viewer.
class SearchWindow final : public SecondaryWindow {
    Q_OBJECT

public:
    explicit SearchWindow(SecondaryContext& context);

    // LoaderUp: the page and word tables from files.zr and words.zr, then the window.
    void load() override;
    // The tables alone, once per run.
    void loadData();
    // The keyword index hands a word over: it goes into the box and is searched for.
    void searchFor(const QString& text);
    void runSearch();

protected:
    void listAction() override;
    QWidget* typingTarget() const override;
    void layoutExtras(const ListAreaLayout& l) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtInput_ = nullptr;
    QPushButton* cmdFTS_ = nullptr;
    QLabel* lblFound_ = nullptr;
    PageTable pages_;
    WordTable words_;
    std::unique_ptr<SearchIndex> index_;
    std::vector<std::string> HitFile_;
};

} // namespace halcyra
