#include "CourseProfile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWebEngineProfile>

namespace halcyra {
namespace {

constexpr const char* kProfileName = "course";
constexpr const char* kPreferencesFile = "user_prefs.json";

// Where the engine put the course profile before it was told otherwise; empty until then.
QString& defaultFolder() {
    static QString folder;
    return folder;
}

} // namespace

QWebEngineProfile* makeCourseProfile(const QString& folder, QObject* parent) {
    auto* profile = new QWebEngineProfile(kProfileName, parent);
    defaultFolder() = profile->persistentStoragePath();
    profile->setPersistentStoragePath(folder);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    removeWebEngineDefaultFiles();
    return profile;
}

void removeWebEngineDefaultFiles() {
    const QString& folder = defaultFolder();
    if (folder.isEmpty())
        return;
    QFile::remove(folder + '/' + kPreferencesFile);
    // Up to the program's own data folder (.../Halcyra), each only when it is empty.
    const QString top = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir dir(folder);
    while (!top.isEmpty() && (dir.path() == top || dir.path().startsWith(top + '/'))) {
        const QString name = dir.dirName();
        if (!dir.cdUp() || !dir.rmdir(name))
            break;
    }
}

} // namespace halcyra
