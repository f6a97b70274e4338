#pragma once

#include "Playback.h"
#include "VideoView.h"
#include "ViewerFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace halcyra::test {

// The viewer's videos and narration, and what the tests follow of them.
class PlaybackFixture : public ViewerFixture {
protected:
    QWidget* backdrop(ViewerWindow& v) { return v.playback().backdrop(); }
    QWidget* picture(ViewerWindow& v) { return linkedPlayback(v).videoView(); }
    // The video view's words for a video that cannot be played.
    QLabel* message(ViewerWindow& v) { return linkedPlayback(v).view().message(); }
    QTimer* timer(ViewerWindow& v, const char* name) { return v.findChild<QTimer*>(name); }

    void follow(ViewerWindow& v, const std::string& base, const std::string& trigger) {
        v.browser()->load(QUrl(QString::fromStdString(base + trigger)));
    }
    bool playing(ViewerWindow& v) { return v.playback().isPlaying(); }
    // What the player said last, for a failure's message.
    std::string describePlayer(ViewerWindow& v) {
        const PlayerProcess* p = linkedPlayback(v).player();
        if (!p)
            return "no player";
        return "state " + std::to_string(int(p->report().state)) + " at " +
               std::to_string(p->report().positionMs) + " ms";
    }

    // The video view's course as the player and the watch report it, in order.
    void record(ViewerWindow& v) {
        auto events = std::make_shared<std::vector<std::string>>();
        Playback& p = linkedPlayback(v);
        QObject::connect(&p, &Playback::videoViewOpened, [events] { events->push_back("opened"); });
        QObject::connect(&p, &Playback::mediumEnded, [events] { events->push_back("ended"); });
        QObject::connect(&p, &Playback::videoWatchBegun, [events] { events->push_back("watch"); });
        QObject::connect(&p, &Playback::videoWatchLooked, [events](bool playing) {
            events->push_back(playing ? "playing" : "not playing");
        });
        QObject::connect(&p, &Playback::videoViewClosedByWatch,
                         [events] { events->push_back("closed"); });
        QObject::connect(&p, &Playback::videoCannotBePlayed,
                         [events] { events->push_back("cannot play"); });
        recorded = events;
    }
    std::shared_ptr<std::vector<std::string>> recorded;

    // The process has ended and been reaped.
    static bool processGone(qint64 pid) {
        return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
    }

    // Whether this process has a library of that name loaded.
    static bool loadsLibrary(const QByteArray& name) {
        QFile maps("/proc/self/maps");
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
    }

    // What the media part logs while a test runs, from the moment it is kept.
    static QStringList& mediaLog() {
        static QStringList lines;
        return lines;
    }
    static void keepMediaLog(QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (QByteArray(context.category).startsWith("halcyra.media"))
            mediaLog() << text;
    }
    // Whether the log has said why the medium at `address` cannot be played.
    static bool logSaysCannotPlay(const QString& address, const QString& why = {}) {
        const QString said = "cannot play " + address + " : ";
        return std::any_of(mediaLog().begin(), mediaLog().end(), [&](const QString& line) {
            return line.startsWith(said + why) && line.size() > said.size();
        });
    }
};

// A course folder of its own: the contents page and trigger pages whose videos and narrations are
// what the test puts there (or nothing).
struct DamagedCourse {
    QTemporaryDir folder;
    DamagedCourse() {
        QDir().mkpath(folder.path() + "/zr_cbt/zr/c99");
        QFile::copy(QString(DEMO_COURSE_DIR) + "/zr_cbt/zr/zrg.zr",
                    folder.path() + "/zr_cbt/zr/zrg.zr");
        for (const char* trigger : {"fig9901.zr", "v99intro.zr"})
            put(trigger, "<html><body></body></html>");
    }
    void put(const QString& name, const QByteArray& bytes) {
        QFile f(folder.path() + "/zr_cbt/zr/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    std::string path() const { return folder.path().toStdString(); }
};

inline QByteArray demoVideo() {
    QFile f(QString(DEMO_COURSE_DIR) + "/zr_cbt/zr/c07/fig0701.avi");
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Bytes that follow no format, the same in every run.
inline QByteArray noiseBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    std::uint32_t x = 2463534242u;
    for (char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<char>(x);
    }
    return bytes;
}

// Garbled bytes from a tenth of the way on, cut at two thirds: what an interrupted copy leaves.
inline QByteArray garbledAndCut(QByteArray bytes) {
    bytes.truncate(bytes.size() * 2 / 3);
    std::uint32_t x = 2463534242u; // a fixed sequence: every run sees the same damage
    for (qsizetype i = bytes.size() / 10; i < bytes.size(); i += 7) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<char>(x);
    }
    return bytes;
}

} // namespace halcyra::test
