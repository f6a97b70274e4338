#pragma once

#include <QStringList>

class QWebEnginePage;

namespace halcyra {

// The words of a search marked on the page opened from its result, as the find bar marks what it
// finds: every word of the page that begins with a searched word (in any letter case), the first
// scrolled into view. The marks go with the page, or when cleared.
void markSearchedWords(QWebEnginePage* page, const QStringList& words);
void clearSearchedWords(QWebEnginePage* page);

} // namespace halcyra
