#pragma once

#include <QStringList>

class QWebEnginePage;

namespace halcyra {

// The words of a search marked on the page opened from its result, as the find bar marks what it
// finds: every word of the page that begins with a searched word, by the rule of words the search
// found the page by (searchedWordsIn: "Ohm's" marks Ohm, os.path.join whole), the first scrolled
// into view. The words are the search's own (typedWords). The marks go with the page, or when
// cleared.
void markSearchedWords(QWebEnginePage* page, const QStringList& words);
void clearSearchedWords(QWebEnginePage* page);

} // namespace halcyra
