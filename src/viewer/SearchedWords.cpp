#include "SearchedWords.h"

#include "TextCodec.h"
#include "WordRule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace halcyra {
namespace {

// The page's text nodes, kept in the viewer's own script world for the marks that follow, and
// their texts for the rule of words to read.
const QString kTexts = QStringLiteral(R"JS(
(function () {
  if (!document.body) return [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
    acceptNode: (n) => /^(SCRIPT|STYLE|NOSCRIPT|MARK)$/.test(n.parentNode.nodeName)
                       ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT});
  const nodes = [];
  while (walker.nextNode()) nodes.push(walker.currentNode);
  window.halcyraSearchedNodes = nodes;
  return nodes.map((n) => n.nodeValue);
})())JS");

// Each text node holding searched words split around them, each wrapped in a mark of the
// viewer's own; the page's links and scripts see the same text. A node whose text changed since
// it was read is left alone.
const QString kMark = QStringLiteral(R"JS(
(function (marks) {
  const nodes = window.halcyraSearchedNodes || [];
  delete window.halcyraSearchedNodes;
  let first = null, count = 0;
  for (const [index, length, spans] of marks) {
    const node = nodes[index];
    if (!node || !node.parentNode || node.nodeValue.length !== length) continue;
    const text = node.nodeValue;
    const parts = document.createDocumentFragment();
    let at = 0;
    for (const [begin, end] of spans) {
      parts.appendChild(document.createTextNode(text.slice(at, begin)));
      const mark = document.createElement('mark');
      mark.setAttribute('data-halcyra-searched', '');
      mark.style.cssText = 'background:#ffd84d;color:inherit';
      mark.textContent = text.slice(begin, end);
      parts.appendChild(mark);
      first = first || mark;
      ++count;
      at = end;
    }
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

// A text node's searched words, as [index, its length, [[begin, end]...]] in UTF-16 code units,
// as the page counts them; nothing when it holds none.
QJsonArray marksIn(int index, const QString& text, const std::vector<std::string>& searched) {
    const std::string utf8 = text.toStdString();
    const auto spans = searchedWordsIn(utf8, searched);
    if (spans.empty())
        return {};
    QJsonArray ranges;
    std::size_t byte = 0, unit = 0;
    const auto unitAt = [&](std::size_t target) {
        for (std::size_t length; byte < target; byte += length)
            unit += decodeUtf8At(utf8, byte, &length) > 0xFFFF ? 2 : 1;
        return static_cast<qint64>(unit);
    };
    for (const auto& [begin, end] : spans) {
        const qint64 from = unitAt(begin);
        ranges.append(QJsonArray{from, unitAt(end)});
    }
    return QJsonArray{index, text.size(), ranges};
}

} // namespace

void markSearchedWords(QWebEnginePage* page, const QStringList& words) {
    std::vector<std::string> searched;
    for (const QString& word : words)
        searched.push_back(word.toStdString());
    if (searched.empty())
        return;
    QPointer<QWebEnginePage> marked(page);
    page->runJavaScript(
        kTexts, QWebEngineScript::ApplicationWorld, [marked, searched](const QVariant& texts) {
            if (!marked)
                return;
            QJsonArray marks;
            const QVariantList list = texts.toList();
            for (int i = 0; i < list.size(); ++i)
                if (QJsonArray node = marksIn(i, list[i].toString(), searched); !node.isEmpty())
                    marks.append(node);
            const QString json =
                QString::fromUtf8(QJsonDocument(marks).toJson(QJsonDocument::Compact));
            marked->runJavaScript(kMark.arg(json), QWebEngineScript::ApplicationWorld);
        });
}

void clearSearchedWords(QWebEnginePage* page) {
    page->runJavaScript(kClear, QWebEngineScript::ApplicationWorld);
}

} // namespace halcyra
