#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <optional>
#include <string>

namespace halcyra {

// What the program keeps per course in its state file (through QSettings, which writes beside and
// renames over under a lock file of its own): the zoom, the reading, the port a folder was served
// on. The course as its setting names it: an address, or a folder.
//
// Each course has a section of its own, named by the first eight hexadecimal digits of the SHA-256
// of the course, with the course itself in it, so that a person finds it and can change it:
//
//   [course-f691719b]
//   Course=/srv/courses/hvac
//   Zoom=125
//   LastPage=zr020005.zr
//   ...
//
// A section is taken by its Course, not by its name alone: a section of that name that holds
// another course (two courses whose digits agree) leaves the course to the next free name
// (course-f691719b-2). Earlier versions kept each entry in a section of the entry, under the
// course written with percent signs, which the file escaped once more ([Zoom]
// %252Fsrv%252Fcourses%252Fhvac=125): those keys are still read, and the first entry written for
// a course moves all of them into its section.
enum class CourseEntry { Zoom, LastPage, LastTitle, Opened, ServedPort };

class CourseState {
public:
    CourseState(const std::string& stateFile, const std::string& course);
    CourseState(const CourseState&) = delete;
    CourseState& operator=(const CourseState&) = delete;

    // The entry, from the course's section, else from the key an earlier version wrote.
    QVariant value(CourseEntry entry) const;
    // Written when the file is next written (sync), in the course's section.
    void setValue(CourseEntry entry, const QVariant& value);
    // Writes what was set; false when the file could not be written.
    bool sync();

private:
    void moveEarlierEntries();

    QSettings file_;
    QString course_;
    QString section_;
    bool sectionMade_ = false;
};

// The state file's folder, made where it is missing, before the file is written.
void makeStateFolder(const std::string& stateFile);

// The section's name for a course, before any other course takes it: "course-f691719b".
QString courseSectionName(const std::string& course);

// The port a course folder was served on last, so that it is served at the same address again
// (the web engine keeps visited links by address). Nothing without a state file or a port kept.
std::optional<int> readServedPort(const std::string& stateFile, const std::string& folder);
void storeServedPort(const std::string& stateFile, const std::string& folder, int port);

} // namespace halcyra
