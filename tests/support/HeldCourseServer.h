#pragma once

#include <QFile>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVector>
#include <string>

namespace halcyra::test {

// A course server under the test's control, on 127.0.0.1 in the test's own event loop: it serves
// a course folder whole (no ranges, no validators), and holds the answer for a file the test
// names, sending not a byte of it or only its head and first two thirds, until the test lets it
// go. It counts the requests for every file, so that a test sees a page asked for again.
class HeldCourseServer {
public:
    enum class Hold {
        Nothing,      // the request stays unanswered: no page has arrived
        PartOfTheFile // the head and two thirds are sent: the page is on show, its load not over
    };

    // `root` holds zr_cbt/zr/.
    explicit HeldCourseServer(std::string root) : root_(std::move(root)) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
        });
        server_.listen(QHostAddress::LocalHost);
    }

    std::string courseAddress() const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/zr_cbt/zr/";
    }
    // `file` is named as under the course address ("zr020004.zr", "c07/fig0701.avi").
    void hold(const std::string& file, Hold how) {
        held_ = kCourse + QByteArray::fromStdString(file);
        how_ = how;
    }
    // What is held is sent whole, and the file is served whole from now on.
    void release() {
        held_.clear();
        for (const Waiting& w : waiting_)
            if (w.socket)
                send(w.socket, w.path, w.body, w.sent);
        waiting_.clear();
    }
    // What is held is never answered: its connections close without a word, and the file is
    // served whole from now on.
    void drop() {
        held_.clear();
        for (const Waiting& w : waiting_)
            if (w.socket)
                w.socket->abort();
        waiting_.clear();
    }
    int requests(const std::string& file) const {
        return requests_.value(kCourse + QByteArray::fromStdString(file));
    }
    // Answers held back now.
    int holding() const { return static_cast<int>(waiting_.size()); }

private:
    static constexpr const char* kCourse = "/zr_cbt/zr/";
    struct Waiting {
        QPointer<QTcpSocket> socket;
        QByteArray path, body;
        qsizetype sent = 0;
    };

    void read(QTcpSocket* s) {
        QByteArray& request = unread_[s];
        request += s->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1).split('?').value(0);
        unread_.remove(s);
        ++requests_[path];
        QFile f(QString::fromStdString(root_) + QString::fromUtf8(path));
        if (path.contains("..") || !f.open(QIODevice::ReadOnly)) {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        const QByteArray body = f.readAll();
        if (path != held_) {
            send(s, path, body, -1);
            return;
        }
        Waiting w{s, path, body, -1};
        if (how_ == Hold::PartOfTheFile) {
            w.sent = body.size() * 2 / 3;
            s->write(head(path, body.size()) + body.left(w.sent));
        }
        waiting_.push_back(w);
    }

    // The rest of an answer of which `sent` bytes of the body have gone already (-1: not even the
    // head).
    static void send(QTcpSocket* s, const QByteArray& path, const QByteArray& body,
                     qsizetype sent) {
        if (sent < 0) {
            s->write(head(path, body.size()));
            sent = 0;
        }
        s->write(body.mid(sent));
        s->disconnectFromHost();
    }

    static QByteArray head(const QByteArray& path, qsizetype length) {
        const QByteArray type = path.endsWith(".avi")   ? "video/x-msvideo"
                                : path.endsWith(".wav") ? "audio/wav"
                                : path.endsWith(".png") ? "image/png"
                                                        : "text/html; charset=utf-8";
        return "HTTP/1.1 200 OK\r\nContent-Type: " + type +
               "\r\nCache-Control: no-store\r\nContent-Length: " + QByteArray::number(length) +
               "\r\nConnection: close\r\n\r\n";
    }

    std::string root_;
    QTcpServer server_;
    QByteArray held_;
    Hold how_ = Hold::Nothing;
    QHash<QTcpSocket*, QByteArray> unread_; // requests whose head has not all arrived
    QHash<QByteArray, int> requests_;
    QVector<Waiting> waiting_;
};

} // namespace halcyra::test
