/*
 * Decides, as a state machine driven by window reports, when to style and focus a started
 * program's window and when to leave it alone. listed(), activeChanged() and found() record
 * events, and next() turns them into one step at a time until the outcome is no longer Pending.
 * The state rests on choices_, a running count of activations: comparing it with the count saved
 * for a window tells whether another was chosen since. Reports must arrive in order, or those
 * counts mislead.
 */
#include "StartStyleRule.h"

namespace halcyra {

const char* describe(StartStyleOutcome outcome) {
    switch (outcome) {
    case StartStyleOutcome::Pending:
        return "not shown yet";
    case StartStyleOutcome::Styled:
        return "given its style";
    case StartStyleOutcome::NotMaximised:
        return "given the focus, but never maximised by the window manager";
    case StartStyleOutcome::LeftAlone:
        return "left as it is: another window was made active since it showed";
    case StartStyleOutcome::NoAnswer:
        return "not given the focus by the window manager";
    }
    return "";
}

void StartStyleRule::listed(const std::vector<Window>& windows) {
    // emplace() leaves a window already recorded untouched, so its count stays that of its first
    // showing.
    for (Window w : windows)
        choicesWhenShown_.emplace(w, choices_);
}

void StartStyleRule::activeChanged(Window active) {
    if (active == 0)
        return; // the window manager passing from one window to the next
    ++choices_;
    if (!asked_ || focused_ || outcome_ != StartStyleOutcome::Pending)
        return;
    if (active == own_) {
        takeFocus();
    } else {
        outcome_ = StartStyleOutcome::LeftAlone;
    }
}

void StartStyleRule::found(Window own) {
    if (own_ != 0)
        return;
    own_ = own;
    // This has an effect only if the window was never listed; otherwise its earlier count stands.
    choicesWhenShown_.emplace(own, choices_);
}

StartStyleRule::Step StartStyleRule::next(Window active, bool ownMaximised, std::int64_t nowMs) {
    if (outcome_ != StartStyleOutcome::Pending || own_ == 0)
        return outcome_ == StartStyleOutcome::Pending ? Step::Wait : Step::Done;
    if (focused_)
        return confirmMaximised(ownMaximised, nowMs);
    if (!asked_) {
        // Tested before the count, because the window's own activation raises choices_ too and
        // would otherwise look like another window being chosen.
        if (active == own_) {
            takeFocus();
            return focused(nowMs);
        }
        if (choices_ > choicesWhenShown_[own_]) {
            outcome_ = StartStyleOutcome::LeftAlone;
            return Step::Done;
        }
        asked_ = true;
        focusAsks_.make(nowMs);
        // StyleAndFocus also asks to maximise, so that request is counted here and its waiting
        // time starts now.
        maximiseAsks_.make(nowMs);
        return Step::StyleAndFocus;
    }
    if (focusAsks_.waiting(nowMs))
        return Step::Wait;
    // With calls at each 250 ms, requests go out at 0, 250, 500 and 750, and the fourth is given
    // up at 1000.
    if (focusAsks_.exhausted()) {
        outcome_ = StartStyleOutcome::NoAnswer;
        return Step::Done;
    }
    focusAsks_.make(nowMs);
    return Step::FocusAgain;
}

void StartStyleRule::takeFocus() {
    focused_ = true;
    choicesWhenFocused_ = choices_;
}

StartStyleRule::Step StartStyleRule::focused(std::int64_t nowMs) {
    maximiseAsks_.make(nowMs);
    // Without maximising there is nothing to confirm, so the outcome is settled while the Style
    // step is still returned.
    if (!maximise_)
        outcome_ = StartStyleOutcome::Styled;
    return Step::Style;
}

StartStyleRule::Step StartStyleRule::confirmMaximised(bool maximised, std::int64_t nowMs) {
    // Once the trainee has chosen another window, the program's window stays as it is.
    if (!maximise_ || maximised || choices_ > choicesWhenFocused_) {
        outcome_ = StartStyleOutcome::Styled;
        return Step::Done;
    }
    if (maximiseAsks_.waiting(nowMs))
        return Step::Wait;
    if (maximiseAsks_.exhausted()) {
        outcome_ = StartStyleOutcome::NotMaximised;
        return Step::Done;
    }
    maximiseAsks_.make(nowMs);
    return Step::Style;
}

} // namespace halcyra
