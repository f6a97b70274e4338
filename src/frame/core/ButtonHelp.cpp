/*
 * Keeps the help wording in two fixed tables, one for the buttons and one for the keys. ToolbarRow
 * takes single entries through helpFor to name and describe its buttons for a screen reader, while
 * helpScreenText joins both tables into one text, so a changed button entry reaches both uses.
 */
#include "ButtonHelp.h"

namespace halcyra {

// Built on the first call and not changed afterwards, so the pointers helpFor gives out into it
// stay good.
const std::vector<ButtonHelp>& toolbarHelp() {
    static const std::vector<ButtonHelp> help = {
        {"Contents", "Contents", "Module selection: the list of modules and their sections."},
        {"Print", "Print", "Print a page: the page on show, or this help screen while it is open."},
        {"Search", "Search", "Pages that contain a word: type one or two words and press Enter."},
        {"Index", "Index", "Words in alphabetical order (from the search window)."},
        {"Back", "Back", "Last screen: return to the screen you came from."},
        {">>", "Next page", "Next page of the section.   Keys: Page Down, Alt + full stop."},
        {"<<", "Previous page", "Previous page of the section.   Keys: Page Up, Alt + comma."},
        {"History", "History", "Go back to each page visited since the course was started."},
        {"Calc", "Calculator", "The calculator, for the exercises."},
        {"Help", "Help", "This screen. Press any key or click it to close it."},
        {"Section", "Section", "The sections of the module you are working in."},
    };
    return help;
}

const std::vector<KeyHelp>& keyHelp() {
    static const std::vector<KeyHelp> keys = {
        {"Alt + Q", "Quit the course."},
        {"Ctrl + F", "Find words on the page."},
        {"Ctrl + + / - / 0", "Zoom the page in, out, back."},
        {"F5", "Load the page again."},
        {"Alt + O", "Your own note on the page."},
        {"Ctrl + Alt + O", "All your notes on the course."},
        {"Escape", "Stop a video or a narration."},
    };
    return keys;
}

// The match is exact, case included: "Print" is found, "&Print" gives null, so ToolbarRow strips
// the '&' before asking.
const ButtonHelp* helpFor(const std::string& caption) {
    for (const ButtonHelp& h : toolbarHelp())
        if (caption == h.caption)
            return &h;
    return nullptr;
}

std::string helpScreenText() {
    std::string text;
    // The spoken name opens the line, not the caption: the "<<" entry gives "Previous page:
    // Previous page of the section."
    for (const ButtonHelp& h : toolbarHelp())
        text += std::string(h.spoken) + ": " + h.text + "\n";
    for (const KeyHelp& k : keyHelp())
        text += std::string(k.keys) + ": " + k.text + "\n";
    return text;
}

} // namespace halcyra
