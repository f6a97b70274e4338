#pragma once

#include "BoxPlacement.h"

#include <string>

namespace halcyra {

// Message boxes keep the Windows style numbers and answers as their interface, so that callers
// read exactly like the texts they implement.
namespace mb {
constexpr int OkOnly = 0x0;
constexpr int OkCancel = 0x1;
constexpr int YesNo = 0x4;
constexpr int Stop = 0x10;
constexpr int Question = 0x20;
constexpr int Exclamation = 0x30;
constexpr int SetForeground = 0x10000;

constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace mb

// The styles the program's boxes use; any other style number shows a plain OK box.
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Stop, Question, Exclamation };

struct MessageBoxStyle {
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    bool setForeground = false;
};

MessageBoxStyle decodeMessageBoxStyle(int style);
// The answer a box gives when it is closed without a button (Escape, the close box): Cancel
// where there is one, else No where there is one, else OK.
int answerForDismissal(MessageButtons buttons);

// The application title boxes carry when they have none of their own.
inline const std::string kAppTitle = "Halcyra";

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box and returns its answer (mb::Ok, mb::Cancel, mb::Yes, mb::No, ...).
    virtual int show(const std::string& prompt, int style, const std::string& title) = 0;
    // The same box with its frame's top-left corner placed against a reference rectangle (the
    // asking window's frame, or the whole screen).
    virtual int showPlaced(const std::string& prompt, int style, const std::string& title,
                           const ScreenRect& reference, BoxAxis x, BoxAxis y) = 0;
    // Whether a box was asked for that could not be shown (a copy without windows answers as if
    // each was dismissed): such a copy starts over with windows, to show it.
    virtual bool missedABox() const { return false; }
};

} // namespace halcyra
