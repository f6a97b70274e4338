#pragma once

#include "DataFiles.h"
#include "SecondaryWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace halcyra {

class PageNames;

// The history window (object name "frmHist"): the visited pages of the history log, oldest
// first, by their titles from files.zr; a chosen line opens its page in the viewer.
class HistoryWindow final : public SecondaryWindow {
    Q_OBJECT

public:
    HistoryWindow(FrameServices& services, std::string userDataDir, std::string programDir,
                  std::string courseAddress);
    ~HistoryWindow() override;

    // The list rebuilt from history.zr and files.zr, then the window; at every visit.
    void load() override;

protected:
    void listAction() override;
    void historyPressed() override { toggleHelp(); }
    // Escape closes the list and goes back to the course where the trainee was.
    void escapePressed() override { emit returnAsked(); }

private:
    std::string userDataDir_, programDir_, courseAddress_;
    std::vector<std::string> visitedPages_; // the page of each line; kept between visits
    std::vector<std::string> rawRecords_;   // the log as listed when no titles could be built
    bool titled_ = false;
    // files.zr as last read, and its names prepared; kept while the file stays the same.
    PageTable pages_;
    std::unique_ptr<PageNames> names_;
};

} // namespace halcyra
