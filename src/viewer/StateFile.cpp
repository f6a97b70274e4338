/*
 * Keeps the port of each course folder in the INI state file, under keys that are built the same
 * way for reading and writing.
 */
#include "StateFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace halcyra {
namespace {

constexpr const char* kServedPortSection = "ServedPort";

} // namespace

QString courseStateKey(const char* section, const std::string& course) {
    // Only the slash after the section is left to make a group: folder a/b under ServedPort gives
    // ServedPort/a%2Fb.
    return QString(section) + '/' +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(course)));
}

std::optional<int> readServedPort(const std::string& stateFile, const std::string& folder) {
    if (stateFile.empty())
        return std::nullopt;
    const QSettings state(QString::fromStdString(stateFile), QSettings::IniFormat);
    bool ok = false;
    const int port = state.value(courseStateKey(kServedPortSection, folder)).toInt(&ok);
    // A missing or non-numeric value leaves ok false; 0 and 65536 are refused too.
    if (!ok || port <= 0 || port > 65535)
        return std::nullopt;
    return port;
}

void storeServedPort(const std::string& stateFile, const std::string& folder, int port) {
    if (stateFile.empty())
        return;
    const QString path = QString::fromStdString(stateFile);
    QDir().mkpath(QFileInfo(path).path());
    QSettings state(path, QSettings::IniFormat);
    // Written to the file at the latest when state is destroyed on return.
    state.setValue(courseStateKey(kServedPortSection, folder), port);
}

} // namespace halcyra
