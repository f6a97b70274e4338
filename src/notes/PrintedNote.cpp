/*
 * Puts the note into the page's document through a script. Each call finds the element left by an
 * earlier one, so repeated calls update a single note. The script runs in a world apart from the
 * page's own scripts but shares its document.
 */
#include "PrintedNote.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace halcyra {
namespace {

// The text as a script's string.
QString jsString(const QString& text) {
    // JSON is wrapped in an array, whose brackets are then cut off: ["a\"b"] becomes "a\"b",
    // quoted and escaped.
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
}

// The text goes in as textContent, so markup in a note prints as typed.
const QString kScript = QStringLiteral(R"((function (text) {
  var host = document.querySelector('halcyra-printed-note');
  if (!text) {
    if (host) host.remove();
    return;
  }
  if (!host) {
    host = document.createElement('halcyra-printed-note');
    var shadow = host.attachShadow({mode: 'open'});
    shadow.innerHTML = '<style>:host{display:none!important}' +
      '@media print{:host{display:block!important;margin-top:2em;padding-top:0.6em;' +
      'border-top:1px solid #888;font:11pt sans-serif;color:#000}}' +
      'p{margin:0;white-space:pre-wrap;overflow-wrap:anywhere}b{font-weight:bold}</style>' +
      '<p><b>Note: </b><span></span></p>';
  }
  (document.body || document.documentElement).appendChild(host);
  host.shadowRoot.querySelector('span').textContent = text;
}))");

} // namespace

void showNoteInPrint(QWebEnginePage* page, const QString& text) {
    page->runJavaScript(kScript + "(" + jsString(text) + ");", QWebEngineScript::ApplicationWorld);
}

} // namespace halcyra
