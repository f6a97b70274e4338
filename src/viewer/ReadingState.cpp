#include "ReadingState.h"

#include "StateFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStringList>
#include <algorithm>

Q_LOGGING_CATEGORY(lcReading, "halcyra.viewer.reading")

namespace halcyra {
namespace {

constexpr const char* kLastPageSection = "LastPage";
constexpr const char* kLastTitleSection = "LastTitle";
constexpr const char* kOpenedSection = "Opened";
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
    const QSettings state(QString::fromStdString(where_.stateFile), QSettings::IniFormat);
    const QString page = state.value(key(kLastPageSection)).toString();
    if (!page.isEmpty())
        lastBefore_ = LastPage{page.toStdString(), state.value(key(kLastTitleSection)).toString()};
    const QStringList opened = state.value(key(kOpenedSection)).toStringList();
    opened_ = QSet<QString>(opened.begin(), opened.end());
}

ReadingState::~ReadingState() {
    store();
}

QString ReadingState::key(const char* section) const {
    return courseStateKey(section, where_.course);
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
    const QString path = QString::fromStdString(where_.stateFile);
    QDir().mkpath(QFileInfo(path).path());
    QSettings state(path, QSettings::IniFormat);
    if (lastNow_) {
        state.setValue(key(kLastPageSection), QString::fromStdString(lastNow_->page));
        state.setValue(key(kLastTitleSection), lastNow_->title);
    }
    if (openedChanged_) {
        // Another viewer of the user's may have kept pages of its own since this one started.
        const QStringList before = state.value(key(kOpenedSection)).toStringList();
        opened_.unite(QSet<QString>(before.begin(), before.end()));
        QStringList opened(opened_.begin(), opened_.end());
        std::sort(opened.begin(), opened.end());
        state.setValue(key(kOpenedSection), opened);
    }
    state.sync();
    if (state.status() != QSettings::NoError)
        qCWarning(lcReading) << "the pages read could not be kept in" << path;
    lastNow_.reset();
    openedChanged_ = false;
}

} // namespace halcyra
