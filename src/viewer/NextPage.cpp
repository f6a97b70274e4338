#include "NextPage.h"

#include "CoursePage.h"
#include "CourseRequests.h"

#include <QDataStream>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <utility>

Q_LOGGING_CATEGORY(lcNextPage, "halcyra.viewer.nextpage")

namespace halcyra {
namespace {

// A server that does not answer the question at once is not waited for: the page is loaded the
// ordinary way.
constexpr int kConfirmWaitMs = 1000;

} // namespace

// A page that is not on show yet: anything by which it would go elsewhere, run a course request or
// speak to the trainee spoils it (and is refused), since none of it may happen before the key.
class HeldPage final : public CoursePage {
public:
    HeldPage(QWebEngineProfile* profile, QObject* parent, std::function<void()> spoiled)
        : CoursePage(profile, parent), spoiled_(std::move(spoiled)) {}

    void release() { held_ = false; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!held_)
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        // Its own loads: the history it was given (restored as a reload), the page asked for and
        // the server's redirects.
        const bool ownLoad = type == NavigationTypeTyped || type == NavigationTypeBackForward ||
                             type == NavigationTypeRedirect || type == NavigationTypeReload;
        if (url.scheme() == QLatin1String(kCourseRequestScheme) || (isMainFrame && !ownLoad)) {
            spoil("it asked for " + url.toString());
            return false;
        }
        return true;
    }
    void javaScriptAlert(const QUrl& origin, const QString& message) override {
        if (held_)
            spoil("it showed a message");
        else
            QWebEnginePage::javaScriptAlert(origin, message);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override {
        if (!held_)
            return QWebEnginePage::javaScriptConfirm(origin, message);
        spoil("it asked a question");
        return false;
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value,
                          QString* result) override {
        if (!held_)
            return QWebEnginePage::javaScriptPrompt(origin, message, value, result);
        spoil("it asked for an answer");
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override {
        if (!held_)
            CoursePage::javaScriptConsoleMessage(level, message, line, source);
    }

private:
    void spoil(const QString& why) {
        qCInfo(lcNextPage).noquote() << "the next page is given up:" << why;
        spoiled_();
    }

    std::function<void()> spoiled_;
    bool held_ = true;
};

NextPage::NextPage(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent), profile_(profile) {}

// The pages given up and not yet deleted are children: they go with it.
NextPage::~NextPage() {
    taking_ = nullptr;
    discard();
}

void NextPage::prepare(const QUrl& address, QWebEnginePage& onShow) {
    if (address == address_ && (page_ != nullptr || asking_))
        return; // on its way or ready already
    discard();
    address_ = address;
    QByteArray history;
    QDataStream out(&history, QIODevice::WriteOnly);
    out << *onShow.history();
    const qreal zoom = onShow.zoomFactor();
    // The validators are asked before the page is loaded: a change between the two makes the
    // page look changed on the key (and loaded anew), never unchanged.
    const int generation = generation_;
    askValidators(address, [this, generation, history, zoom](std::optional<Validators> validators) {
        if (generation != generation_)
            return;
        if (!validators || !validators->usable()) {
            qCInfo(lcNextPage) << "not prepared: the server cannot confirm" << address_;
            return;
        }
        validators_ = *validators;
        startLoading(history, zoom);
    });
}

void NextPage::startLoading(const QByteArray& history, qreal zoom) {
    const int generation = generation_;
    page_ = new HeldPage(profile_, this, [this, generation] {
        if (generation == generation_)
            discard();
    });
    page_->setAudioMuted(true);
    connect(page_, &QWebEnginePage::loadingChanged, this,
            [this, generation, zoom](const QWebEngineLoadingInfo& load) {
                if (generation != generation_ ||
                    load.status() == QWebEngineLoadingInfo::LoadStartedStatus ||
                    load.url() != address_)
                    return;
                if (load.status() != QWebEngineLoadingInfo::LoadSucceededStatus) {
                    qCInfo(lcNextPage)
                        << "not prepared: its load ended with" << load.status() << address_;
                    discard();
                    return;
                }
                page_->setZoomFactor(zoom);
                page_->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
                loaded_ = true;
                qCInfo(lcNextPage) << "prepared" << address_;
            });
    // The history it stands behind, then at once the page itself (the restored page on show is
    // not loaded first).
    QDataStream in(history);
    in >> *page_->history();
    // The engine may ask about the restored page at once, and the page may have spoiled itself.
    if (generation == generation_)
        page_->load(address_);
}

// The page goes later: a page that spoils itself calls this from its own handlers.
void NextPage::discard() {
    ++generation_;
    loaded_ = false;
    if (asking_)
        asking_->abort();
    asking_ = nullptr;
    address_.clear();
    if (page_) {
        disconnect(page_, nullptr, this, nullptr);
        page_->deleteLater();
        page_ = nullptr;
    }
    if (auto taking = std::exchange(taking_, nullptr))
        taking(nullptr);
}

bool NextPage::readyFor(const QUrl& address) const {
    return loaded_ && page_ && address == address_;
}

void NextPage::take(const QUrl& address, std::function<void(QWebEnginePage*)> done) {
    if (!readyFor(address)) {
        discard();
        done(nullptr);
        return;
    }
    taking_ = std::move(done);
    const int generation = generation_;
    askValidators(address, [this, generation](std::optional<Validators> validators) {
        if (generation != generation_)
            return;
        if (!validators || *validators != validators_) {
            qCInfo(lcNextPage) << "the next page changed on the server (or it did not say):"
                               << "loaded anew" << address_;
            discard();
            return;
        }
        // Handed over: what is left of the preparation is given up, the page and its taker aside.
        HeldPage* page = std::exchange(page_, nullptr);
        const auto taker = std::exchange(taking_, nullptr);
        disconnect(page, nullptr, this, nullptr);
        discard();
        page->setParent(nullptr);
        page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
        page->setAudioMuted(false);
        page->release();
        taker(page);
    });
}

void NextPage::askValidators(const QUrl& address,
                             std::function<void(std::optional<Validators>)> done) {
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    request.setTransferTimeout(kConfirmWaitMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = network_->head(request);
    asking_ = reply;
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        reply->deleteLater();
        // An answer for an older preparation (given up, and aborted) is dropped by the caller's
        // generation.
        if (reply->error() != QNetworkReply::NoError) {
            done(std::nullopt);
            return;
        }
        done(Validators{reply->rawHeader("Last-Modified"), reply->rawHeader("ETag"),
                        reply->rawHeader("Content-Length")});
    });
}

} // namespace halcyra
