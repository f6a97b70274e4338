/*
 * Finds or names a course's section in an INI file, then reads and writes the course's entries
 * there through QSettings. The constructor settles the section once, and the later calls build
 * their keys from it. Reading changes nothing in the file; the first write claims the section and
 * brings over entries kept under earlier keys. The port functions at the end open a CourseState
 * for a single call.
 */
#include "StateFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace halcyra {
namespace {

constexpr const char* kCourseKey = "Course";
// moveEarlierEntries walks this list: an entry left out would stay under its earlier key.
constexpr CourseEntry kEntries[] = {CourseEntry::Zoom, CourseEntry::LastPage,
                                    CourseEntry::LastTitle, CourseEntry::Opened,
                                    CourseEntry::ServedPort};

// Its key in the course's section; an earlier version's section of the entry.
QString entryName(CourseEntry entry) {
    switch (entry) {
    case CourseEntry::Zoom:
        return "Zoom";
    case CourseEntry::LastPage:
        return "LastPage";
    case CourseEntry::LastTitle:
        return "LastTitle";
    case CourseEntry::Opened:
        return "Opened";
    case CourseEntry::ServedPort:
        break;
    }
    return "ServedPort";
}

// The course as an earlier version named it in a key of the entry's section: percent-encoded
// (which QSettings, taking '%' for its own escape, wrote as %25 on disk).
QString earlierKey(CourseEntry entry, const QString& course) {
    // Encoding keeps the slashes of a folder from splitting the key into further groups:
    // /srv/courses/hvac gives Zoom/%2Fsrv%2Fcourses%2Fhvac.
    return entryName(entry) + '/' + QString::fromLatin1(QUrl::toPercentEncoding(course));
}

} // namespace

void makeStateFolder(const std::string& stateFile) {
    QDir().mkpath(QFileInfo(QString::fromStdString(stateFile)).path());
}

QString courseSectionName(const std::string& course) {
    return "course-" +
           QCryptographicHash::hash(QByteArray::fromStdString(course), QCryptographicHash::Sha256)
               .toHex()
               .left(8);
}

CourseState::CourseState(const std::string& stateFile, const std::string& course)
    : file_(QString::fromStdString(stateFile), QSettings::IniFormat),
      course_(QString::fromStdString(course)) {
    const QStringList sections = file_.childGroups();
    for (const QString& section : sections)
        if (file_.value(section + '/' + kCourseKey).toString() == course_) {
            section_ = section;
            sectionMade_ = true;
            return;
        }
    // No section holds this course. With course-f691719b and course-f691719b-2 both taken by
    // others, the loop stops at course-f691719b-3.
    const QString name = courseSectionName(course);
    section_ = name;
    for (int n = 2; sections.contains(section_); ++n)
        section_ = name + '-' + QString::number(n);
}

QVariant CourseState::value(CourseEntry entry) const {
    const QVariant kept = file_.value(section_ + '/' + entryName(entry));
    // Any value in the section, even an empty one, hides the earlier key's.
    return kept.isValid() ? kept : file_.value(earlierKey(entry, course_));
}

void CourseState::setValue(CourseEntry entry, const QVariant& value) {
    moveEarlierEntries();
    file_.setValue(section_ + '/' + entryName(entry), value);
}

void CourseState::moveEarlierEntries() {
    // Without its Course key the section would not be found at the next start, and the course
    // would get another one.
    if (!sectionMade_)
        file_.setValue(section_ + '/' + kCourseKey, course_);
    sectionMade_ = true;
    for (CourseEntry entry : kEntries) {
        const QString earlier = earlierKey(entry, course_);
        if (!file_.contains(earlier))
            continue;
        const QString now = section_ + '/' + entryName(entry);
        // An entry already in the section is newer and wins; the earlier key goes either way.
        if (!file_.contains(now))
            file_.setValue(now, file_.value(earlier));
        file_.remove(earlier);
    }
}

bool CourseState::sync() {
    file_.sync();
    return file_.status() == QSettings::NoError;
}

std::optional<int> readServedPort(const std::string& stateFile, const std::string& folder) {
    if (stateFile.empty())
        return std::nullopt;
    const CourseState state(stateFile, folder);
    bool ok = false;
    const int port = state.value(CourseEntry::ServedPort).toInt(&ok);
    // A missing entry or text that is no number leaves ok false; 0 and 65536 fall to the range
    // check.
    if (!ok || port <= 0 || port > 65535)
        return std::nullopt;
    return port;
}

void storeServedPort(const std::string& stateFile, const std::string& folder, int port) {
    if (stateFile.empty())
        return;
    makeStateFolder(stateFile);
    CourseState state(stateFile, folder);
    state.setValue(CourseEntry::ServedPort, port);
    state.sync();
}

} // namespace halcyra
