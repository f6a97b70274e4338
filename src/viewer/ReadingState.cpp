#include "ReadingState.h"

#include "StateFile.h"

#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>

Q_LOGGING_CATEGORY(lcReading, "halcyra.viewer.reading")

namespace halcyra {
namespace {

// Long enough that a key held down turning pages writes the file once, short enough that a
// session killed a moment after a page turn has kept it.
constexpr int kStoreDelayMs = 500;

} // namespace

ReadingState::ReadingState(QObject* parent, KeptZoom where)
    : QObject(parent), where_(std::move(where)) {
    storeSoon_.setSingleShot(true);
    storeSoon_.setInterval(kStoreDelayMs);
    connect(&storeSoon_, &QTimer::timeout, this, &ReadingState::store);
    if (where_.stateFile.empty())
        return;
    const CourseState state(where_.stateFile, where_.course);
    const QString page = state.value(CourseEntry::LastPage).toString();
    if (!page.isEmpty())
        lastBefore_ = LastPage{page.toStdString(), state.value(CourseEntry::LastTitle).toString()};
    const QStringList opened = state.value(CourseEntry::Opened).toStringList();
    opened_ = QSet<QString>(opened.begin(), opened.end());
}

ReadingState::~ReadingState() {
    store();
}

bool ReadingState::opened(const std::string& page) const {
    return opened_.contains(QString::fromStdString(page));
}

void ReadingState::visited(const std::string& page, const QString& title, bool last) {
    const QString name = QString::fromStdString(page);
    if (!opened_.contains(name)) {
        opened_.insert(name);
        openedChanged_ = true;
    }
    if (last)
        lastNow_ = LastPage{page, title};
    if (!where_.stateFile.empty() && (openedChanged_ || lastNow_))
        storeSoon_.start();
}

// Written whole beside the old file and renamed over it, under QSettings' lock, as the zoom is.
void ReadingState::store() {
    storeSoon_.stop();
    if (where_.stateFile.empty() || (!openedChanged_ && !lastNow_))
        return;
    makeStateFolder(where_.stateFile);
    CourseState state(where_.stateFile, where_.course);
    if (lastNow_) {
        state.setValue(CourseEntry::LastPage, QString::fromStdString(lastNow_->page));
        state.setValue(CourseEntry::LastTitle, lastNow_->title);
    }
    if (openedChanged_) {
        // Another viewer of the user's may have kept pages of its own since this one started.
        const QStringList before = state.value(CourseEntry::Opened).toStringList();
        opened_.unite(QSet<QString>(before.begin(), before.end()));
        QStringList opened(opened_.begin(), opened_.end());
        std::sort(opened.begin(), opened.end());
        state.setValue(CourseEntry::Opened, opened);
    }
    if (!state.sync())
        qCWarning(lcReading).noquote()
            << "the pages read could not be kept in" << QString::fromStdString(where_.stateFile);
    lastNow_.reset();
    openedChanged_ = false;
}

} // namespace halcyra
