/*
 * Runs the player program as a child process and turns what it prints into events, an updated
 * report and one final outcome. Commands go out as encoded text on its standard input; its output
 * is split into lines and parsed. One timer watches for silence and another for a stop that takes
 * too long, and both end the process through the same forced path. Once the process has ended, the
 * flags set on the way decide which outcome is told.
 */
#include "PlayerProcess.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlayer, "halcyra.media.player")

namespace halcyra {

PlayerProcess::PlayerProcess(const QString& program, PlayerCommand command, QObject* parent)
    : QObject(parent), command_(std::move(command)) {
    process_.setProgram(program);
    // What the media framework itself says goes to the viewer's own error output, unread.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    silence_.setSingleShot(true);
    stopGrace_.setSingleShot(true);
    stopGrace_.setInterval(kStopGraceMs);
    connect(&process_, &QProcess::readyReadStandardOutput, this, &PlayerProcess::readOutput);
    connect(&process_, &QProcess::finished, this, &PlayerProcess::processEnded);
    // A program that fails to start gives no finished signal from QProcess, so the outcome must be
    // told here. Other errors are left to processEnded.
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        silence_.stop();
        // Said from the event loop, never from inside start().
        QMetaObject::invokeMethod(
            this,
            [this] {
                finish(End::NotStarted, "the player program " + process_.program() +
                                            " cannot be started: " + process_.errorString());
            },
            Qt::QueuedConnection);
    });
    connect(&silence_, &QTimer::timeout, this, [this] { endByForce(End::Silent); });
    connect(&stopGrace_, &QTimer::timeout, this, [this] { endByForce(End::Forced); });
}

PlayerProcess::~PlayerProcess() {
    // Nothing more is told from here on; QProcess ends a process still running, and reaps it.
    process_.disconnect(this);
}

void PlayerProcess::start() {
    // Started before the process, because a failure to start may be reported from inside start()
    // and its handler stops this timer.
    silence_.start(kFirstWordMs);
    process_.start(QIODevice::ReadWrite);
    send(command_);
}

void PlayerProcess::give(const PlayerCommand& medium) {
    if (stopAsked_ || finished_)
        return;
    command_ = medium;
    send(medium);
}

void PlayerProcess::play() {
    if (!stopAsked_ && !finished_)
        send(PlayerCommand::play());
}

void PlayerProcess::send(const PlayerCommand& command) {
    process_.write(QByteArray::fromStdString(encodePlayerCommand(command)));
}

// The flag is set first: from then on lines still update the report, but said is not emitted and
// output no longer restarts the silence timer.
void PlayerProcess::stop() {
    if (stopAsked_ || finished_)
        return;
    stopAsked_ = true;
    silence_.stop();
    send(PlayerCommand::stop());
    process_.closeWriteChannel();
    stopGrace_.start();
}

void PlayerProcess::readOutput() {
    const QByteArray bytes = process_.readAllStandardOutput();
    if (bytes.isEmpty())
        return;
    // Any bytes count as a sign of life, even half a line or one that cannot be parsed.
    spoken_ = true;
    if (!stopAsked_ && !forced_)
        silence_.start(kSilenceMs);
    for (const std::string& line : lines_.take({bytes.constData(), std::size_t(bytes.size())})) {
        const std::optional<PlayerEvent> event = parsePlayerEvent(line);
        if (!event) {
            qCWarning(lcPlayer).noquote()
                << "the player said what it should not:" << escapePlayerText(line).c_str();
            continue;
        }
        // Applied before the signal, so a listener that reads report() finds this event in it.
        report_.apply(*event);
        if (!stopAsked_)
            emit said(*event);
    }
}

// The first reason stays. The kill leads to processEnded, which reads it there.
void PlayerProcess::endByForce(End how) {
    if (forced_ || !running())
        return;
    forced_ = how;
    silence_.stop();
    stopGrace_.stop();
    process_.kill();
}

void PlayerProcess::processEnded() {
    readOutput(); // what it said last, before it ended
    // Stopped after the last read, since readOutput may have started it again.
    silence_.stop();
    stopGrace_.stop();
    // The order matters: a killed process also shows a crash exit, so force is tested first, and a
    // requested stop outranks whatever the report says. A player that never spoke gives 10000 /
    // 1000 = 10 s in the text, one that had spoken 4 s.
    if (forced_ == End::Silent)
        finish(End::Silent, QString("the player stopped answering for %1 s and was ended")
                                .arg((spoken_ ? kSilenceMs : kFirstWordMs) / 1000));
    else if (forced_ == End::Forced)
        finish(End::Forced, "the player did not end when asked and was ended");
    else if (stopAsked_)
        finish(End::Stopped, {});
    else if (report_.state == PlayerReport::State::Ended)
        finish(End::Ended, {});
    else if (report_.state == PlayerReport::State::Failed)
        finish(End::Failed, QString::fromStdString(report_.error));
    else if (process_.exitStatus() == QProcess::CrashExit)
        finish(End::Crashed, "the player crashed");
    else
        finish(End::Crashed, QString("the player ended with code %1 before the medium did")
                                 .arg(process_.exitCode()));
}

void PlayerProcess::finish(End how, const QString& why) {
    if (finished_)
        return;
    finished_ = true;
    emit finished(how, why);
}

} // namespace halcyra
