#pragma once

namespace halcyra {

// The key codes the windows' key handling works with (the classic virtual-key numbers).
namespace vk {
constexpr int Enter = 13, Escape = 27, PageUp = 33, PageDown = 34, Q = 81, F5 = 116, Comma = 188,
              FullStop = 190;
}
// The virtual key of a Qt key; -1 for keys the windows do not handle.
int virtualKeyOf(int qtKey);

// What Alt with a key does on every window with the toolbar: Q asks to quit, the comma and the
// full stop press "<<" and ">>".
enum class AltCommand { None, Quit, Previous, Next };
AltCommand altCommand(int virtualKey, bool altHeld);

} // namespace halcyra
