#include "LogFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cstdio>
#include <mutex>

namespace halcyra {
namespace {

const char* levelName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        break;
    }
    return "fatal";
}

class LogFile {
public:
    explicit LogFile(const QString& path) : path_(path), file_(path) {
        // Opening creates the file but not its folders, so the folder comes first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        open();
    }

    // Messages come from every thread of the program.
    void write(QtMsgType type, const char* category, const QString& message) {
        const QByteArray line = QString("%1 [%2] %3 %4: %5\n")
                                    .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(levelName(type), category ? category : "default", message)
                                    .toUtf8();
        const std::lock_guard lock(mutex_);
        // After a failed open the message is dropped here, yet keepMessage still passes it to the
        // earlier handler.
        if (!file_.isOpen())
            return;
        // With the limit at 1048576 and 1048500 bytes in the file, a line of 76 bytes still fits
        // and one of 77 starts a new file.
        if (file_.size() + line.size() > kLogFileLimit)
            startAnew(line.size());
        file_.write(line);
    }

private:
    void open() { (void)file_.open(QIODevice::Append | QIODevice::Unbuffered); }

    // Another copy of the program may have begun a new file already: only a full one is put
    // aside.
    void startAnew(qint64 adding) {
        // Asks for the size by path, not through file_: once another copy has renamed the file,
        // file_ still refers to the renamed one while path_ names the new one. Reopening below
        // then joins that new file.
        if (QFileInfo(path_).size() + adding > kLogFileLimit)
            std::rename(QFile::encodeName(path_).constData(),
                        QFile::encodeName(path_ + ".1").constData());
        file_.close();
        open();
    }

    QString path_;
    QFile file_;
    std::mutex mutex_;
};

LogFile* logFile = nullptr;
QtMessageHandler standardError = nullptr;
QLoggingCategory::CategoryFilter rulesFilter = nullptr;

// After the rules (the program's, QT_LOGGING_CONF's, QT_LOGGING_RULES) have had their say.
void webEngineStartForDebug(QLoggingCategory* category) {
    rulesFilter(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0 &&
        !category->isDebugEnabled())
        category->setEnabled(QtInfoMsg, false);
}

void keepMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    logFile->write(type, context.category, message);
    standardError(type, context, message);
}

} // namespace

void keepDebugOutputForWhenAsked() {
    if (rulesFilter)
        return;
    // The filter runs on the categories there are as it is installed, so the one it calls after
    // is known first (installing none puts back the rules' own, and says which it is).
    rulesFilter = QLoggingCategory::installFilter(nullptr);
    QLoggingCategory::installFilter(webEngineStartForDebug);
    // The environment's rules come after these, and win.
    QLoggingCategory::setFilterRules("halcyra.*.debug=false");
}

void keepLogIn(const std::string& path) {
    if (path.empty() || logFile)
        return;
    logFile = new LogFile(QString::fromStdString(path)); // lives as long as the process
    // Installed only after logFile is set, since keepMessage uses it without a check.
    standardError = qInstallMessageHandler(keepMessage);
}

} // namespace halcyra
