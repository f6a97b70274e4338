/*
 * Keeps the viewer's buttons in one shared table; toolbarWith changes a copy, so the original
 * stays as it is.
 */
#include "Toolbar.h"

namespace halcyra {

const ToolbarButtons& viewerToolbar() {
    // Rows must follow the order of ToolbarPosition, whose values serve as indexes here.
    static const ToolbarButtons buttons = {{
        {"cmdCont", "&Contents"},
        {"cmdPrint", "&Print"},
        {"cmdSearch", "&Search"},
        {"cmdBack", "&Back"},
        {"cmdPrev", "&<<"},
        {"cmdNext", "&>>"},
        {"cmdHist", "His&tory"},
        {"cmdCalc", "C&alc"},
        {"cmdHelp", "&Help"},
        {"cmdSecn", "Sectio&n"},
    }};
    return buttons;
}

ToolbarButtons toolbarWith(ToolbarButton otherWindow) {
    ToolbarButtons buttons = viewerToolbar();
    buttons[static_cast<std::size_t>(ToolbarPosition::OtherWindow)] = otherWindow;
    return buttons;
}

} // namespace halcyra
