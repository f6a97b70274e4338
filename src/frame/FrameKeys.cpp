/*
 * Translates Qt key codes into the virtual-key numbers, from which Alt commands are then chosen,
 * so altCommand expects a result of virtualKeyOf and not a raw Qt key.
 */
#include "FrameKeys.h"

#include <Qt>

namespace halcyra {

int virtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Enter;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_PageUp:
        return vk::PageUp;
    case Qt::Key_PageDown:
        return vk::PageDown;
    case Qt::Key_F5:
        return vk::F5;
    case Qt::Key_Comma:
        return vk::Comma;
    case Qt::Key_Period:
        return vk::FullStop;
    default:
        // Qt numbers the letters A to Z as the virtual keys do (Q is 81 in both), so they pass
        // through.
        return (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) ? qtKey : -1;
    }
}

AltCommand altCommand(int virtualKey, bool altHeld) {
    if (!altHeld)
        return AltCommand::None;
    switch (virtualKey) {
    case vk::Q:
        return AltCommand::Quit;
    case vk::Comma:
        return AltCommand::Previous;
    case vk::FullStop:
        return AltCommand::Next;
    default:
        return AltCommand::None;
    }
}

} // namespace halcyra
