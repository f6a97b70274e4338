#pragma once

#include "DataFiles.h"
#include "FrameServices.h"
#include "SecondaryLayout.h"
#include "ToolbarRow.h"

#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QStringListModel>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

class QKeyEvent;

class QListView;

namespace halcyra {

class HelpOverlay;

// What tells the three secondary windows apart in their frame.
struct SecondaryLook {
    WindowKind kind;
    const char* objectName;    // "frmSearch", "frmIndex", "frmHist"
    const char* caption;       // "Halcyra - Search", ...
    const char* listName;      // what a screen reader calls the list
    ToolbarButton otherWindow; // the toolbar's other-window button: Index or Search
    WindowKind otherKind;      // the window it switches to
    QRect listTwips;           // the list's place before the first resize
};

// The frame the search, index and history windows share: the viewer's toolbar with the other
// window's button, a help overlay, a list in place of the course page, the keys, resizing and
// the quit question. It opens nothing itself: it asks, by its signals, for what the viewer's
// browser and the window switcher do. Created hidden; never closed while the program runs.
class SecondaryWindow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecondaryWindow)

public:
    SecondaryWindow(const SecondaryLook& look, FrameServices& services);
    ~SecondaryWindow() override;

    WindowKind kind() const { return look_.kind; }
    // Fills the window from its data files and shows it.
    virtual void load() = 0;
    // Shows the window in front, holding the activation: the user comes here to type.
    void present();
    // "Do you want to quit?", placed over this window; Yes is handed on as quitConfirmed.
    void askToQuit();

signals:
    void otherWindowAsked(WindowKind target);
    void contentsAsked();
    void backAsked(); // Back, << and >> all go back in the viewer's browser
    // Back to the page the window was opened from, as no new visit.
    void returnAsked();
    void pageAsked(const QString& address);
    void printAsked(QLabel* helpOverlay);
    void quitConfirmed();
    void activated();
    // The window has been filled from its data files.
    void filled();

protected:
    // The controls above the list: in the list area's font, placed by the layout's twips.
    QFont listAreaFont() const;
    QLabel* addLabel(const char* text, const char* objectName, const QRect& twips);
    // The box a word is typed into (object name "txtInput").
    QLineEdit* addWordBox(const char* accessibleName, const QRect& twips);
    // The count beside the list: "Found:  1 page", "Found:  12 pages".
    static QString foundText(std::size_t count, const char* thing);

    // The list's double-click and Enter: open what the selected line names.
    virtual void listAction() = 0;
    // The list area after a resize; the list itself is sized already.
    virtual void layoutListArea(const ListAreaLayout&) {}
    // What takes the keys as soon as the window shows.
    virtual QWidget* typingTarget() const;
    // Enter anywhere in the window acts on the list (the search window's box and list take their
    // Enter themselves).
    virtual bool enterActsOnList() const { return true; }
    // Escape, once the help is closed.
    virtual void escapePressed() {}
    // The History button: the history window itself shows its help instead.
    virtual void historyPressed() {
        hideHelp();
        emit otherWindowAsked(WindowKind::History);
    }

    // Reads a data file when the file test finds it, and tells the user when it holds more records
    // than the tables take; nothing when the file is not there.
    std::optional<ReadOutcome> readDataFile(const std::string& path, const char* limitMessage,
                                            const std::function<ReadOutcome(std::istream&)>& read);
    bool fileExists(const std::string& path);
    int selectedRow() const;
    void toggleHelp();
    void hideHelp();
    void raiseHelp();
    // Tab goes through the window's own controls given (its box, its button), then the list, then
    // the toolbar, and round again.
    void orderTabs(std::initializer_list<QWidget*> ownControls);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    FrameServices& services_;
    QListView* list_ = nullptr;
    QStringListModel* lines_ = nullptr;

private:
    void connectToolbar();
    bool handleKey(QKeyEvent* event);

    SecondaryLook look_;
    std::unique_ptr<ToolbarRow> toolbar_;
    HelpOverlay* helpOverlay_ = nullptr;
};

} // namespace halcyra
