#include "CourseRequests.h"

#include <QLoggingCategory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

Q_DECLARE_LOGGING_CATEGORY(lcPageLoad)

namespace halcyra {
namespace {

// The requests reach the profile as loads of their own scheme: taken from a course page's origin,
// carried out, and the load itself aborted so the page stays as it is.
class CourseRequestHandler final : public QWebEngineUrlSchemeHandler {
public:
    CourseRequestHandler(QUrl course, std::function<void(const std::string&)> run, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent), course_(std::move(course)), run_(std::move(run)) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl from = job->initiator();
        if (from.scheme() == course_.scheme() && from.host() == course_.host() &&
            from.port() == course_.port())
            run_(commandLineOf(job->requestUrl()));
        else
            qCWarning(lcPageLoad).noquote()
                << "refused a request from outside the course:" << from.toString();
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
    }

private:
    QUrl course_;
    std::function<void(const std::string&)> run_;
};

} // namespace

void registerCourseRequestScheme() {
    QWebEngineUrlScheme scheme(kCourseRequestScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void handleCourseRequests(QWebEngineView* web, const std::string& courseAddress,
                          std::function<void(const std::string&)> run) {
    QWebEngineProfile* profile = web->page()->profile();
    profile->removeUrlScheme(kCourseRequestScheme); // a handler of an earlier view of the profile
    profile->installUrlSchemeHandler(
        kCourseRequestScheme,
        new CourseRequestHandler(QUrl(QString::fromStdString(courseAddress)), std::move(run), web));
}

std::string commandLineOf(const QUrl& url) {
    const QByteArray encoded = url.toEncoded();
    const QByteArray prefix = QByteArray(kCourseRequestScheme) + ':';
    return QByteArray::fromPercentEncoding(encoded.mid(prefix.size())).toStdString();
}

} // namespace halcyra
