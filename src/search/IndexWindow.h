#pragma once

#include "DataFiles.h"
#include "IndexFilter.h"
#include "SecondaryWindow.h"

#include <QLineEdit>
#include <memory>

namespace halcyra {

// The keyword index window (object name "frmIndex"): the indexed words, narrowed with every
// keystroke; a chosen word is handed on to be searched for in the search window.
class IndexWindow final : public SecondaryWindow {
    Q_OBJECT

public:
    IndexWindow(FrameServices& services, std::string programDir);

    // The word table from words.zr, then the window. The list fills as the user types.
    void load() override;

signals:
    void wordChosen(const QString& word);

protected:
    void listAction() override;
    QWidget* typingTarget() const override;
    void layoutListArea(const ListAreaLayout& l) override;

private:
    void rebuildList();

    std::string programDir_;
    QLineEdit* typed_ = nullptr;
    QLabel* foundCount_ = nullptr;
    WordTable words_;
    std::unique_ptr<IndexFilter> filter_;
};

} // namespace halcyra
