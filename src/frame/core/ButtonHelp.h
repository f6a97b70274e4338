#pragma once

#include <string>
#include <vector>

namespace halcyra {

// What each toolbar button does, as the help screen shows it and as a screen reader speaks it.
struct ButtonHelp {
    const char* caption; // as the button shows it, without the access key's '&'
    const char* spoken;  // its name for a screen reader ("<<" is "Previous page")
    const char* text;    // the help screen's line
};

// In the help screen's order.
const std::vector<ButtonHelp>& toolbarHelp();

// A key of the viewer's beside the buttons' own, as the help screen lists it.
struct KeyHelp {
    const char* keys; // as the help screen writes them ("Ctrl + F")
    const char* text;
};
const std::vector<KeyHelp>& keyHelp();
// The button's help, or null for a caption that has none.
const ButtonHelp* helpFor(const std::string& caption);
// The help screen's words, a line a button and a line a key, for those who cannot see the
// picture.
std::string helpScreenText();

} // namespace halcyra
