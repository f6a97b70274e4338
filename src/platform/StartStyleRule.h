#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace halcyra {

// What became of a started program's window.
enum class StartStyleOutcome {
    Pending,      // its window has not shown yet, or the focus is still being asked for
    Styled,       // it has its style: maximised where asked, with the focus
    NotMaximised, // it has the focus, but the window manager never maximised it
    LeftAlone,    // another window was chosen after it showed: it stays as the trainee has it
    NoAnswer,     // the window manager never gave it the focus
};
const char* describe(StartStyleOutcome outcome);

// When a started program's window gets its style (maximised where asked, and the focus): once, as
// it first shows, and never after another window has been made active since it showed. So a
// trainee who went back to the course keeps it in front, however late the program's window is
// found. A window manager may pass over a request to maximise a window it is still mapping: the
// request is made again until the window shows maximised, unless the trainee chose another window
// in the meantime. Fed with what the window manager reported, in the order it reported it.
class StartStyleRule {
public:
    using Window = std::uint64_t;

    explicit StartStyleRule(bool maximise) : maximise_(maximise) {}

    enum class Step {
        Wait,          // nothing to do now
        Style,         // maximise it where asked; it has the focus already
        StyleAndFocus, // maximise it where asked, and ask for the focus
        FocusAgain,    // the focus was asked for and nothing answered: ask again
        Done,
    };

    // The desktop's windows now: those not listed before have just shown.
    void listed(const std::vector<Window>& windows);
    // The active window changed; `active` is the one active now (0: none).
    void activeChanged(Window active);
    // The program's own window, found among those listed.
    void found(Window own);
    // What to do now, with the window active now, whether the program's window shows maximised now,
    // and the time on a steady clock.
    Step next(Window active, bool ownMaximised, std::int64_t nowMs);
    StartStyleOutcome outcome() const { return outcome_; }

    // A request for the focus or to maximise may pass unanswered while the window manager is still
    // mapping the window: it is made again after this long without an answer.
    static constexpr std::int64_t kAskAgainMs = 250;
    static constexpr int kAsks = 4;

private:
    // A request made again after kAskAgainMs without an answer, at most kAsks times in all.
    struct Repeated {
        int made = 0;
        std::int64_t lastAtMs = 0;
        void make(std::int64_t nowMs) {
            ++made;
            lastAtMs = nowMs;
        }
        bool waiting(std::int64_t nowMs) const { return nowMs - lastAtMs < kAskAgainMs; }
        bool exhausted() const { return made == kAsks; }
    };

    Step focused(std::int64_t nowMs);
    void takeFocus();
    Step confirmMaximised(bool maximised, std::int64_t nowMs);

    bool maximise_;
    std::map<Window, int> choicesWhenShown_; // a window and the choices made before it showed
    int choices_ = 0;                        // the active window's changes to a window
    Window own_ = 0;
    bool asked_ = false;
    Repeated focusAsks_;
    bool focused_ = false; // the program's window got the focus it was given or asked for
    int choicesWhenFocused_ = 0;
    Repeated maximiseAsks_;
    StartStyleOutcome outcome_ = StartStyleOutcome::Pending;
};

} // namespace halcyra
