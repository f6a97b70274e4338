#pragma once

namespace halcyra {

// Asks the accessibility bus whether assistive technology runs and, when it does, sets the web
// engine's flag that gives its pages their accessibility. Call it once the application object
// exists and before the first web view or page is made. True when the pages are accessible.
bool choosePageAccessibilityForThisProcess();

} // namespace halcyra
