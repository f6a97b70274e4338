#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QWebEnginePage;
class QWebEngineProfile;

namespace halcyra {

class HeldPage;

// The page that Page Down and >> lead to, loaded in the background while the page before it is on
// show: in a page of its own that no view shows, muted, with the history of the page on show
// ahead of it, frozen once loaded. On the key it takes the place of the page in the view: laid
// out already, it only has to be painted.
// Nothing of it reaches the trainee or the viewer before the key (no history record, no course
// request, no dialogue): a page that tries to go elsewhere or to speak while it waits is given up,
// and the key then loads the page the ordinary way. On the key the server is asked whether the
// page is still the one prepared (its Last-Modified, ETag and length, asked before it was
// loaded); only then is it handed over.
class NextPage final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NextPage)

public:
    NextPage(QWebEngineProfile* profile, QObject* parent);
    ~NextPage() override;

    // Prepares the page at address behind the page on show (whose history and zoom it takes);
    // what was prepared before is given up.
    void prepare(const QUrl& address, QWebEnginePage& onShow);
    void discard();
    // The page prepared for address has loaded whole and nothing spoiled it.
    bool readyFor(const QUrl& address) const;
    // Confirms the page ready for address with the server and hands it over (awake, with sound,
    // without a parent), or gives it up and hands over nothing: changed on the server, the server
    // not answering, the page spoiling itself meanwhile or discard() called. `done` is called
    // once, unless this object goes first.
    void take(const QUrl& address, std::function<void(QWebEnginePage*)> done);

private:
    struct Validators {
        QByteArray modified, tag, length;
        bool operator==(const Validators&) const = default;
        bool usable() const { return !modified.isEmpty() || !tag.isEmpty(); }
    };
    void askValidators(const QUrl& address, std::function<void(std::optional<Validators>)> done);
    void startLoading(const QByteArray& history, qreal zoom);

    QWebEngineProfile* profile_;
    QNetworkAccessManager* network_ = nullptr; // made at the first preparation
    HeldPage* page_ = nullptr;
    QUrl address_;
    Validators validators_;
    bool loaded_ = false;
    int generation_ = 0; // each preparation and each discard; late answers of an older one dropped
    QPointer<QNetworkReply> asking_;
    std::function<void(QWebEnginePage*)> taking_; // the page's taker, while the server is asked
};

} // namespace halcyra
