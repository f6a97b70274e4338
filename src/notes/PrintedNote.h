#pragma once

#include <QString>

class QWebEnginePage;

namespace halcyra {

// The note of the page on show, below the page when it is printed ("Note: ..."), and nowhere on
// the screen: a part of the page's own document that only print shows, in a part of its own that
// the page's style sheet does not reach. An empty text takes it away.
void showNoteInPrint(QWebEnginePage* page, const QString& text);

} // namespace halcyra
