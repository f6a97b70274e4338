/*
 * Runs a showing of the window from the request until its size and state have come to rest. A
 * showing opens a settling phase, which ends once, through checkSettled or at the time limit, and
 * then calls the owner back. The layout newLayout records is what checkSettled compares a later
 * showing with.
 */
#include "ViewerShowing.h"

#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace halcyra {
namespace {

constexpr int kSettleDelayMs = 500;
constexpr int kSettleLimitMs = 3000;

} // namespace

ViewerShowing::ViewerShowing(QWidget& window, std::function<void()> settled)
    : QObject(&window), window_(window), settled_(std::move(settled)) {}

void ViewerShowing::show() {
    const bool first = !shownBefore_;
    shownBefore_ = true;
    if (first)
        loadsStartedAtFirstShow_ = loadsStarted_;
    const Qt::WindowStates wanted =
        first ? Qt::WindowMaximized : handed_.value_or(window_.windowState());
    // A state handed over before the first showing is dropped, so stateChanged holds nothing then.
    held_ = first ? std::nullopt : handed_;
    handed_.reset();
    heldSince_.start();
    askedAgain_ = 0;
    settling_ = true;
    // Timers of an earlier showing still fire: shown again after 200 ms, the first timer finds 2
    // where it captured 1 and does nothing.
    const int generation = ++settleGeneration_;
    window_.setWindowState(wanted);
    window_.show();
    window_.raise();
    window_.activateWindow();
    settleAsked_ = false;
    QTimer::singleShot(kSettleDelayMs, this, [this, wanted, generation] {
        if (generation != settleGeneration_)
            return;
        settleAsked_ = true;
        // With the state already right no change event need follow, so the check is made here.
        if (window_.windowState() != wanted)
            window_.setWindowState(wanted);
        else
            checkSettled();
    });
    QTimer::singleShot(kSettleLimitMs, this, [this, generation] {
        if (generation == settleGeneration_)
            finishSettling();
    });
}

void ViewerShowing::stateChanged() {
    constexpr int kMostTimesAsked = 3;
    if (!held_ || heldSince_.elapsed() > kSettleLimitMs || askedAgain_ >= kMostTimesAsked)
        return;
    const Qt::WindowStates now = window_.windowState();
    if (now == *held_ || now.testFlag(Qt::WindowMinimized))
        return;
    ++askedAgain_;
    window_.setWindowState(*held_);
}

void ViewerShowing::finishSettling() {
    if (!settling_)
        return;
    // Cleared before the callback, whose layout would otherwise find the window still settling and
    // turn back.
    settling_ = false;
    settled_();
}

void ViewerShowing::checkSettled() {
    if (!settling_)
        return;
    const bool maximised = window_.windowState() & Qt::WindowMaximized;
    // True until a layout is recorded, even on a second showing.
    const bool firstShow = lastLayout_.client.isEmpty();
    if (firstShow && settleAsked_ && maximised && window_.screen() &&
        window_.frameGeometry().size() == window_.screen()->availableGeometry().size())
        finishSettling();
    if (!firstShow && lastLayout_.client == window_.size() && lastLayout_.maximised == maximised)
        finishSettling();
}

std::optional<bool> ViewerShowing::newLayout(const LayoutKey& key) {
    if (key == lastLayout_)
        return std::nullopt;
    const bool first = lastLayout_.client.isEmpty();
    lastLayout_ = key;
    return first;
}

} // namespace halcyra
