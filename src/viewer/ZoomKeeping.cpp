#include "ZoomKeeping.h"

#include "KeptValues.h"
#include "PageZoom.h"
#include "StateFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace halcyra {
namespace {

QString zoomKey(const std::string& course) {
    return courseStateKey(kZoomSection, course);
}

} // namespace

std::optional<std::string> readKeptZoom(const KeptZoom& kept) {
    if (!kept.stateFile.empty()) {
        const QSettings state(QString::fromStdString(kept.stateFile), QSettings::IniFormat);
        const QVariant value = state.value(zoomKey(kept.course));
        if (value.isValid())
            return value.toString().toStdString();
    }
    if (kept.settingsFile.empty())
        return std::nullopt;
    return readKeptValue(kept.settingsFile, kZoomSection, keptKeyFor(kept.course));
}

// QSettings writes the file beside and renames it over (QSaveFile) under a lock file of its own,
// so two viewers of one user never write over each other's half-written file.
bool storeKeptZoom(const KeptZoom& kept, int percent) {
    if (kept.stateFile.empty())
        return true;
    const QString path = QString::fromStdString(kept.stateFile);
    QDir().mkpath(QFileInfo(path).path());
    QSettings state(path, QSettings::IniFormat);
    state.setValue(zoomKey(kept.course), percent);
    state.sync();
    return state.status() == QSettings::NoError;
}

} // namespace halcyra
