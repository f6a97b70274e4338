/*
 * Writes the log lines that frame a run and keeps a run file between them. The file stands from
 * begin() to ended(), so one found by the next begin() belongs to a run that never reached its end
 * line.
 */
#include "RunRecord.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRun, "halcyra.run")

namespace halcyra {

RunRecord::RunRecord(std::string runFile, std::string logFile)
    : runFile_(std::move(runFile)), logFile_(std::move(logFile)) {}

void RunRecord::begin() {
    if (runFile_.empty())
        return;
    QFile file(QString::fromStdString(runFile_));
    // Read before the opening below truncates it; content that readRunFile gives nothing for is
    // passed over without a line.
    if (file.open(QIODevice::ReadOnly)) {
        if (const auto earlier = readRunFile(file.readAll().toStdString()))
            qCWarning(lcRun).noquote() << QString::fromStdString(earlierRunLine(*earlier));
        file.close();
    }
    QDir().mkpath(QFileInfo(file).path());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::fromStdString(
            runFileText(QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString(),
                        QCoreApplication::applicationPid())));
}

void RunRecord::started(const RunStart& start) {
    qCInfo(lcRun).noquote() << QString::fromStdString(startLine(start));
}

void RunRecord::watchSignals(QObject* context, std::function<void(const EndSignal&)> asked) {
    catchEndSignals(context, std::move(asked),
                    {.runFile = runFile_, .logFile = logFile_, .category = lcRun().categoryName()});
}

void RunRecord::ended(const std::string& how) {
    qCInfo(lcRun).noquote() << QString::fromStdString(endLine(how));
    // Removed only after the end line is written, so a run cut short before that still leaves its
    // file.
    if (!runFile_.empty())
        QFile::remove(QString::fromStdString(runFile_));
}

} // namespace halcyra
