#include "NotesListPage.h"

#include <QBuffer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace halcyra {
namespace {

constexpr const char* kScheme = "halcyra-notes";
constexpr const char* kListPath = "list";

} // namespace

void registerNotesScheme() {
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // A local page: the course's pages, on the web, can neither load it nor lead to it.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

NotesListPage::NotesListPage(QWebEngineProfile* profile, std::function<std::string()> html,
                             QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), html_(std::move(html)) {
    profile->removeUrlScheme(kScheme); // the handler of an earlier view of the profile
    profile->installUrlSchemeHandler(kScheme, this);
}

QUrl NotesListPage::address() {
    return QUrl(QString("%1:%2").arg(kScheme, kListPath));
}

bool NotesListPage::isAddress(const QUrl& url) {
    return url.scheme() == QLatin1String(kScheme) && url.path() == QLatin1String(kListPath);
}

void NotesListPage::requestStarted(QWebEngineUrlRequestJob* job) {
    if (!isAddress(job->requestUrl())) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* page = new QBuffer(job);
    page->setData(QByteArray::fromStdString(html_()));
    job->reply("text/html", page);
}

} // namespace halcyra
