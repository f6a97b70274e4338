/*
 * Marks and unmarks words by running one of two scripts in the page, and keeps no state on the C++
 * side. The first tags each mark element it makes with the attribute data-halcyra-searched, and
 * the second finds them by it, so the two must agree on that name. Both calls return before the
 * page has changed, and the match count is not read. Text already inside a mark is skipped, so
 * earlier marks stay until cleared.
 */
#include "SearchedWords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace halcyra {
namespace {

// Text nodes are split around each match and the match wrapped in a mark of the viewer's own;
// the page's links and scripts see the same text. Punctuation at a searched word's ends is
// dropped, as the search drops it.
const QString kMark = QStringLiteral(R"JS(
(function (words) {
  const escape = (w) => w.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  words = words.map((w) => w.replace(/^[^\p{L}\p{N}]+|[^\p{L}\p{N}]+$/gu, ''))
               .filter((w) => w.length > 0);
  if (!words.length || !document.body) return 0;
  const re = new RegExp('(?<![\\p{L}\\p{N}])(?:' + words.map(escape).join('|') +
                        ')[\\p{L}\\p{N}]*', 'giu');
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
    acceptNode: (n) => /^(SCRIPT|STYLE|NOSCRIPT|MARK)$/.test(n.parentNode.nodeName)
                       ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT});
  const nodes = [];
  while (walker.nextNode()) nodes.push(walker.currentNode);
  let first = null, count = 0;
  for (const node of nodes) {
    const text = node.nodeValue;
    re.lastIndex = 0;
    let m, at = 0;
    const parts = document.createDocumentFragment();
    while ((m = re.exec(text)) !== null) {
      parts.appendChild(document.createTextNode(text.slice(at, m.index)));
      const mark = document.createElement('mark');
      mark.setAttribute('data-halcyra-searched', '');
      mark.style.cssText = 'background:#ffd84d;color:inherit';
      mark.textContent = m[0];
      parts.appendChild(mark);
      first = first || mark;
      ++count;
      at = m.index + m[0].length;
    }
    if (at === 0) continue;
    parts.appendChild(document.createTextNode(text.slice(at)));
    node.parentNode.replaceChild(parts, node);
  }
  if (first) first.scrollIntoView({block: 'center'});
  return count;
})(%1))JS");

// The list from querySelectorAll does not change as marks are replaced, so none is skipped.
// normalize() joins the split text again, since a later search matches within one text node at a
// time.
const QString kClear = QStringLiteral(R"JS(
document.querySelectorAll('mark[data-halcyra-searched]').forEach((mark) => {
  const parent = mark.parentNode;
  parent.replaceChild(document.createTextNode(mark.textContent), mark);
  parent.normalize();
});)JS");

} // namespace

void markSearchedWords(QWebEnginePage* page, const QStringList& words) {
    // Compact JSON is also a JavaScript array literal: the words read and on become ["read","on"]
    // in place of %1, with quotes and backslashes escaped. An empty list gives [], and the script
    // returns before touching the page.
    const QString list = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(words)).toJson(QJsonDocument::Compact));
    page->runJavaScript(kMark.arg(list), QWebEngineScript::ApplicationWorld);
}

void clearSearchedWords(QWebEnginePage* page) {
    page->runJavaScript(kClear, QWebEngineScript::ApplicationWorld);
}

} // namespace halcyra
