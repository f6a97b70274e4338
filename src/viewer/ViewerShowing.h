#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

namespace halcyra {

// The viewer's showings and how each settles. The web engine's surface makes the window manager
// drop the state asked for when the window is mapped, and the mapping comes in steps: while the
// window settles its size changes pass unhandled; once mapped, the state is asked for again if it
// was lost. Settling ends when the window fills the screen's free area (the first showing), is
// back at the size and state it had (a later one), or after a while; `settled` then lays it out.
// It also counts the page loads that tell whether the trainee has moved on since the window first
// showed.
class ViewerShowing final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewerShowing)

public:
    // What a layout is made for: the window's inside, its state and the screen's size.
    struct LayoutKey {
        QSize client;
        bool maximised = false;
        int screenWidth = 0, screenHeight = 0;
        bool operator==(const LayoutKey&) const = default;
    };

    ViewerShowing(QWidget& window, std::function<void()> settled);

    void loadStarted() { ++loadsStarted_; }
    // Shows, raises and activates the window (maximised the first time, else in the state handed
    // to it while hidden, or its own).
    void show();
    // The state a switch gave the hidden window, for its next showing.
    void handState(Qt::WindowStates state) { handed_ = state; }
    // The window's state changed while it is on show. The window manager's word about the window
    // as it was withdrawn (its normal state back) can come after it is shown again: shortly after a
    // showing in a handed state, any other state but a minimised one (the trainee's) is asked
    // for again, a few times at most.
    void stateChanged();
    bool shownBefore() const { return shownBefore_; }
    bool settling() const { return settling_; }
    // The window changed its size or state while it settles: settled now?
    void checkSettled();
    // The layout for `key`: nothing when it is the one laid out last (the window ends where it
    // was), else whether it is the first layout since the window first showed.
    std::optional<bool> newLayout(const LayoutKey& key);
    bool movedOnSinceShown() const { return loadsStarted_ != loadsStartedAtFirstShow_; }

private:
    void finishSettling();

    QWidget& window_;
    std::function<void()> settled_;
    bool settling_ = false;
    int settleGeneration_ = 0;
    bool settleAsked_ = false; // the state has been asked for again after the mapping
    bool shownBefore_ = false;
    std::optional<Qt::WindowStates> handed_;
    std::optional<Qt::WindowStates> held_; // the handed state of the last showing
    QElapsedTimer heldSince_;
    int askedAgain_ = 0;
    LayoutKey lastLayout_;
    int loadsStarted_ = 0; // page loads begun in the browser, by the program or the page
    int loadsStartedAtFirstShow_ = 0;
};

} // namespace halcyra
