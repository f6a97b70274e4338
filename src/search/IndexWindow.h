#pragma once

#include "DataFiles.h"
#include "IndexFilter.h"
#include "SecondaryWindow.h"

#include <QLineEdit>
#include <memory>

namespace halcyra {

// frmIndex: the indexed words, narrowed with every keystroke; a chosen word is searched for in
// the search window.
class IndexWindow final : public SecondaryWindow {
    Q_OBJECT

public:
    explicit IndexWindow(SecondaryContext& context);

    // LoadWords: the word table from words.zr, then the window. The list fills as the user types.
    void load() override;

protected:
    void listAction() override;
    QWidget* typingTarget() const override;
    void layoutExtras(const ListAreaLayout& l) override;

private:
    void rebuildList();

    QLineEdit* txtInput_ = nullptr;
    QLabel* lblFound_ = nullptr;
    WordTable words_;
    std::unique_ptr<IndexFilter> filter_;
};

} // namespace halcyra
