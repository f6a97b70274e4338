/*
 * Translates Windows message box style numbers into the program's own enums, and gives the answer
 * for a box closed without a button.
 */
#include "MessageBoxes.h"

namespace halcyra {

MessageBoxStyle decodeMessageBoxStyle(int style) {
    MessageBoxStyle s;
    // The low four bits select the buttons and the next four the icon, so 0x31 gives OK and Cancel
    // with an exclamation icon.
    switch (style & 0xF) {
    case 1:
        s.buttons = MessageButtons::OkCancel;
        break;
    case 4:
        s.buttons = MessageButtons::YesNo;
        break;
    default:
        s.buttons = MessageButtons::Ok;
        break;
    }
    switch (style & 0xF0) {
    case 0x10:
        s.icon = MessageIcon::Stop;
        break;
    case 0x20:
        s.icon = MessageIcon::Question;
        break;
    case 0x30:
        s.icon = MessageIcon::Exclamation;
        break;
    default:
        s.icon = MessageIcon::None;
        break;
    }
    // This flag lies above both masks, so it combines with any buttons and icon.
    s.setForeground = (style & mb::SetForeground) != 0;
    return s;
}

int answerForDismissal(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel:
        return mb::Cancel;
    case MessageButtons::YesNo:
        return mb::No;
    case MessageButtons::Ok:
        break;
    }
    return mb::Ok;
}

} // namespace halcyra
