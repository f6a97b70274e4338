#pragma once

#include "DataFiles.h"
#include "MessageBoxes.h"
#include "ProgramStarter.h"
#include "ScreenClass.h"
#include "SecondaryLayout.h"
#include "WindowActivation.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

class QKeyEvent;

namespace halcyra {

class LineListModel;
class SecondaryWindow;

// What the secondary windows need of the rest of the program: the viewer and its browser, which
// open every page, and the services of the platform.
struct SecondaryContext {
    QWidget* viewer = nullptr;
    std::function<void(const std::string& address)> navigate; // the viewer's browser
    std::function<void()> goBack;                             // the viewer's browser
    std::function<ScreenClass()> screenSize;
    std::function<void()> endZR;
    // The Print button of a window: its help overlay, else the viewer's page.
    std::function<void(QLabel* picHelp, QWidget* window)> print;
    std::function<SecondaryWindow*(WindowKind)> window;
    std::string fileLocn, billDir, programDir, calculator;
    MessageBoxes* boxes = nullptr;
    ProgramStarter* starter = nullptr;
    WindowActivator* activator = nullptr;
};

// The frame the search, index and history windows share: the viewer's toolbar (with the index or
// search button at position 2), a help overlay, a list in place of the browser pane, the keys,
// resizing, activation and the quit question. Created hidden; never closed while the program runs.
class SecondaryWindow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecondaryWindow)

public:
    SecondaryWindow(WindowKind kind, SecondaryContext& context);
    ~SecondaryWindow() override;

    WindowKind kind() const { return kind_; }
    // Fills the window from its data files and shows it (LoaderUp, LoadWords, LoadHist).
    virtual void load() = 0;
    void Quit();

protected:
    // The list's double-click: open what the selected line names.
    virtual void listAction() = 0;
    virtual void layoutExtras(const ListAreaLayout&) {}
    // What takes the keys as soon as the window shows: the user comes here to type or to choose.
    virtual QWidget* typingTarget() const { return lbResults_; }

    // Shows the window in front, holding the activation: the user comes here to type.
    void present();
    // The viewer takes this window's state (and place, in the normal state), waits its second,
    // and opens the address; this window goes.
    void openInViewer(const std::string& address);
    // Another window takes this one's state, waits its second, and, in the normal state, this
    // window's place.
    void takeMyStateAndPlace(QWidget* other) const;
    bool FileThere(const std::string& path);
    int selectedRow() const;
    // Reads a data file when FileThere finds it, and tells the user when it holds more records
    // than the tables take; nothing when the file is not there.
    std::optional<ReadOutcome> readDataFile(const std::string& path, const char* limitMessage,
                                            const std::function<ReadOutcome(std::istream&)>& read);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    SecondaryContext& ctx_;
    QLabel* picHelp_ = nullptr;
    QListView* lbResults_ = nullptr;
    LineListModel* lines_ = nullptr;
    std::array<QPushButton*, 10> buttons_{};

private:
    void buildToolbar();
    void switchTo(WindowKind target, const char* page);
    void contents();
    void back();
    void calc();
    void toggleHelp();
    bool onKey(QKeyEvent* event);

    WindowKind kind_;
};

} // namespace halcyra
