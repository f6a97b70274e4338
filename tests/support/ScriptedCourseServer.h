#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <map>
#include <string>
#include <vector>

namespace halcyra::test {

// A course server the test decides for, in the test's own event loop: it serves a course folder,
// or takes every request and answers none until told (a stopped server, a lost network: the
// connection is accepted, nothing comes back), and it sends the course's pages with the type the
// test names (a web server that does not know them). Each answer carries the file's tag, and a
// request that names it gets 304, as a real server answers a web engine's cache.
class ScriptedCourseServer final : public QObject {
public:
    explicit ScriptedCourseServer(const QString& folder) : folder_(folder) {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    bool start() { return server_.listen(QHostAddress::LocalHost); }
    std::string courseAddress() const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/zr_cbt/zr/";
    }

    // From now on requests are taken and held unanswered; when released, the held ones are
    // answered (a stopped server going on).
    void hold(bool held) {
        holding_ = held;
        if (held)
            return;
        for (const auto& [socket, head] : held_)
            if (socket->state() == QAbstractSocket::ConnectedState)
                answer(socket, head);
        held_.clear();
    }
    // The type the course's pages (".zr") are sent as.
    void sendPagesAs(const QByteArray& type) { pageType_ = type; }
    // The requests taken and not answered.
    int heldRequests() const { return static_cast<int>(held_.size()); }

private:
    void read(QTcpSocket* socket) {
        QByteArray& pending = pending_[socket];
        pending += socket->readAll();
        const int end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = pending.left(end);
        pending.remove(0, end + 4);
        if (holding_)
            held_.push_back({socket, head});
        else
            answer(socket, head);
    }

    QByteArray typeOf(const QString& path) const {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == "zr")
            return pageType_;
        for (const auto& [ending, type] :
             std::initializer_list<std::pair<const char*, const char*>>{{"html", "text/html"},
                                                                        {"css", "text/css"},
                                                                        {"js", "text/javascript"},
                                                                        {"png", "image/png"},
                                                                        {"jpg", "image/jpeg"},
                                                                        {"svg", "image/svg+xml"},
                                                                        {"avi", "video/x-msvideo"},
                                                                        {"wav", "audio/wav"}})
            if (suffix == ending)
                return type;
        return "application/octet-stream";
    }

    void answer(QTcpSocket* socket, const QByteArray& head) {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
        const QString path = QUrl::fromPercentEncoding(request.value(1).split('?').value(0));
        QByteArray ifNoneMatch;
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("if-none-match:"))
                ifNoneMatch = line.mid(line.indexOf(':') + 1).trimmed();
        const QFileInfo file(folder_ + path);
        QByteArray status = "404 Not Found", headers, body;
        if (!path.contains("..") && file.isFile()) {
            const QByteArray tag = '"' + QByteArray::number(file.size()) + '-' +
                                   QByteArray::number(file.lastModified().toSecsSinceEpoch()) + '"';
            headers = "ETag: " + tag + "\r\nLast-Modified: " +
                      QLocale::c()
                          .toString(file.lastModified().toUTC(), "ddd, dd MMM yyyy hh:mm:ss")
                          .toLatin1() +
                      " GMT\r\nCache-Control: no-cache\r\nContent-Type: " + typeOf(path) + "\r\n";
            if (ifNoneMatch == tag) {
                status = "304 Not Modified";
            } else {
                status = "200 OK";
                QFile f(file.filePath());
                if (f.open(QIODevice::ReadOnly))
                    body = f.readAll();
            }
        }
        socket->write("HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QString folder_;
    QTcpServer server_;
    bool holding_ = false;
    QByteArray pageType_ = "text/html";
    std::map<QTcpSocket*, QByteArray> pending_;
    std::vector<std::pair<QTcpSocket*, QByteArray>> held_;
};

} // namespace halcyra::test
