#include "ZoomKeeping.h"

#include "KeptValues.h"
#include "PageZoom.h"
#include "StateFile.h"

namespace halcyra {

std::optional<std::string> readKeptZoom(const KeptZoom& kept) {
    if (!kept.stateFile.empty()) {
        const CourseState state(kept.stateFile, kept.course);
        const QVariant value = state.value(CourseEntry::Zoom);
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
    makeStateFolder(kept.stateFile);
    CourseState state(kept.stateFile, kept.course);
    state.setValue(CourseEntry::Zoom, percent);
    return state.sync();
}

} // namespace halcyra
