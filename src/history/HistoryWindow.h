#pragma once

#include "SecondaryWindow.h"

#include <string>
#include <vector>

namespace halcyra {

// frmHist: the visited pages of the history log, oldest first, by their titles from files.zr;
// a chosen line opens its page in the viewer.
class HistoryWindow final : public SecondaryWindow {
    Q_OBJECT

public:
    explicit HistoryWindow(SecondaryContext& context);

    // LoadHist: the list rebuilt from history.zr and files.zr, then the window; at every visit.
    void load() override;

protected:
    void listAction() override;

private:
    std::vector<std::string> HistFile_; // kept between visits
    std::vector<std::string> rawRecords_; // the log as listed when no titles could be built
    bool titled_ = false;
};

} // namespace halcyra
