#pragma once

#include "Channels.h"
#include "MessageBoxes.h"
#include "ScreenClass.h"
#include "ScreenMetrics.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

class QWebEngineView;

namespace halcyra {

class SecondaryWindow;

struct ViewerDeps {
    std::string fileLocn;
    ScreenMetrics& metrics;
    MessageBoxes& boxes;
    Channels& channels;
    // The last step of ending: leaves the process at once. Tests record the call instead.
    std::function<void()> endProcess;
};

// The main window: the toolbar over the course page pane, with the help overlay, the video
// backdrop, the player and the timers. Created hidden; the first completed course page shows it.
class ViewerWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewerWindow)

public:
    explicit ViewerWindow(ViewerDeps deps);
    ~ViewerWindow() override;

    // Measures the screen, opens the contents page of its class and starts the end watch.
    void LastBit();
    void ClassifyScreen();
    // Releases the channels and ends the process; no window is asked anything after this.
    void EndZR();
    // Shows the window with an explanation when the course cannot be shown.
    void showCourseProblem(const QString& address, const QString& reason);

    QWebEngineView* web() const { return web_; }
    ScreenClass screenSize() const { return ScreenSize_; }
    std::int16_t screenWidth() const { return ScreenWidth_; }
    std::int16_t screenHeight() const { return ScreenHeight_; }
    const std::string& curPage() const { return CurPage_; }
    SecondaryWindow* frmSearch() const { return frmSearch_.get(); }
    SecondaryWindow* frmIndex() const { return frmIndex_.get(); }
    SecondaryWindow* frmHist() const { return frmHist_.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void buildControls();
    void buildTimers();
    void onLoadFinished(bool ok);
    void runResize();
    void fitPaneToWindow();
    void showViewer();
    void endWatchTick();
    void firstPageOverdue();

    ViewerDeps deps_;
    QWebEngineView* web_ = nullptr;
    QLabel* picHelp_ = nullptr;
    QWidget* picAVI_ = nullptr;
    QWidget* WMP1_ = nullptr;
    std::array<QPushButton*, 10> buttons_{};

    QTimer TimerPLC_, TimerPREavi_, TimerAVI_, TimerPop_, Timer3D_, TimerCL_, TimerEnd_;
    QTimer firstPageWatch_;

    std::unique_ptr<SecondaryWindow> frmSearch_, frmIndex_, frmHist_;

    std::int16_t ScreenWidth_ = 0;
    std::int16_t ScreenHeight_ = 0;
    ScreenClass ScreenSize_ = 0;
    std::string CurPage_;
    bool BackPressed_ = false;
    bool coursePageShown_ = false;
    bool problemShown_ = false;
    bool settlingFirstShow_ = false;
};

} // namespace halcyra
