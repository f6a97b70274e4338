#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

namespace halcyra::test {

// The messages of the logging categories whose names begin with a prefix, kept while this lives,
// so that a test can wait for what the program says. Every message still reaches the handler
// before (the test's output). One at a time.
class KeptLog final {
    Q_DISABLE_COPY_MOVE(KeptLog)

public:
    explicit KeptLog(const char* prefix) : prefix_(prefix) {
        current() = this;
        previous_ = qInstallMessageHandler(&KeptLog::keep);
    }
    ~KeptLog() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }

    QStringList lines() const {
        const QMutexLocker lock(&mutex_);
        return lines_;
    }
    bool contains(const QString& text) const {
        const QMutexLocker lock(&mutex_);
        return lines_.join('\n').contains(text);
    }
    QString text() const { return lines().join('\n'); }

private:
    static KeptLog*& current() {
        static KeptLog* log = nullptr;
        return log;
    }
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        KeptLog* log = current();
        if (!log)
            return;
        if (context.category && QByteArray(context.category).startsWith(log->prefix_)) {
            const QMutexLocker lock(&log->mutex_);
            log->lines_ << message;
        }
        if (log->previous_)
            log->previous_(type, context, message);
    }

    QByteArray prefix_;
    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList lines_;
};

} // namespace halcyra::test
