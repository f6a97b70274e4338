#include "NotesFormat.h"
#include "ProgramRunFixture.h"
#include "XKeys.h"

#include <QFile>
#include <QProcess>
#include <csignal>

using namespace halcyra;
using halcyra::test::waitUntil;
using halcyra::test::xdotool;

// The real program as a trainee starts it, keys through the X server, killed as a crash or a power
// cut would end it.
class NotesProcessTest : public test::ProgramRunFixture {
protected:
    NotesProcessTest() : ProgramRunFixture("notes") {}

    QString notesPath() const { return home.path() + "/state/halcyra/notes.txt"; }
    ReadNotes notesInFile() const {
        QFile file(notesPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return parseNotesFile(file.readAll().toStdString());
    }

    // The program showing the module's page the contents page leads to, active.
    bool onTheModulePage(QProcess& viewer, QByteArray& said) {
        if (!showsTheCourse(viewer, &said) || activeViewer(viewer) == 0)
            return false;
        test::waitForKeyboardHandOver(x);
        xdotool({"key", "Next"});
        return waitUntil(
            [&] {
                said += viewer.readAll();
                return said.contains("completed mod01g.zr");
            },
            20000);
    }
};

// A note is written a moment after the last key: killed then (kill -9, no chance to write
// anything more), the viewer has it at its next start. Killed while the trainee types on, it loses
// at most what was typed since, never the note written before, and leaves a whole file.
TEST_F(NotesProcessTest, ANoteIsThereAfterTheViewerIsKilled) {
    QProcess& first = start({});
    QByteArray said;
    ASSERT_TRUE(onTheModulePage(first, said)) << said.constData();
    xdotool({"key", "alt+o"});
    xdotool({"type", "--delay", "30", "kept"});
    xdotool({"key", "Return"});
    xdotool({"type", "--delay", "80", "до убийства"});
    // Killed half a second after the last key, once the note is written.
    ASSERT_TRUE(waitUntil(
        [&] {
            return notesInFile().notes.size() == 1 &&
                   notesInFile().notes[0].text == "kept\nдо убийства";
        },
        10000));
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(5000));
    ReadNotes read = notesInFile();
    EXPECT_EQ(read.state, ReadNotes::State::Whole);
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_EQ(QString::fromStdString(read.notes[0].text), "kept\nдо убийства");

    QProcess& second = start({});
    said.clear();
    ASSERT_TRUE(onTheModulePage(second, said)) << said.constData();
    EXPECT_TRUE(said.contains("notes of the course read from " + notesPath().toUtf8() + ": 1"))
        << said.constData();
    xdotool({"key", "alt+o"});
    xdotool({"key", "ctrl+End"});
    xdotool({"type", "--delay", "30", " and on"});
    ::kill(static_cast<pid_t>(second.processId()), SIGKILL);
    ASSERT_TRUE(second.waitForFinished(5000));
    read = notesInFile();
    EXPECT_EQ(read.state, ReadNotes::State::Whole);
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(read.notes[0].text).startsWith("kept\nдо убийства"));
    EXPECT_FALSE(QFile::exists(notesPath() + ".new"));
}
