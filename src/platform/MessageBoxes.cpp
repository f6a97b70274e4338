#include "MessageBoxes.h"

namespace halcyra {

MessageBoxStyle decodeMessageBoxStyle(int style) {
    MessageBoxStyle s;
    switch (style & 0xF) {
    case 1:
        s.buttons = MessageButtons::OkCancel;
        break;
    case 2:
        s.buttons = MessageButtons::AbortRetryIgnore;
        break;
    case 3:
        s.buttons = MessageButtons::YesNoCancel;
        break;
    case 4:
        s.buttons = MessageButtons::YesNo;
        break;
    case 5:
        s.buttons = MessageButtons::RetryCancel;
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
    case 0x40:
        s.icon = MessageIcon::Information;
        break;
    default:
        s.icon = MessageIcon::None;
        break;
    }
    s.defaultButton = (style & 0xF00) >> 8;
    s.setForeground = (style & mb::SetForeground) != 0;
    return s;
}

int answerForDismissal(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::RetryCancel:
        return mb::Cancel;
    case MessageButtons::YesNo:
        return mb::No;
    case MessageButtons::AbortRetryIgnore:
        return 3;
    case MessageButtons::Ok:
        break;
    }
    return mb::Ok;
}

} // namespace halcyra
