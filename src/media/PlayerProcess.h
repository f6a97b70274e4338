#pragma once

#include "LineSplitter.h"
#include "PlayerProtocol.h"
#include "PlayerReport.h"

#include <QObject>
#include <QProcess>
#include <QTimer>
#include <optional>

namespace halcyra {

// One run of the player program for one medium: started with its command, followed by what it
// says, and ended by force when it stops answering or does not end when asked. Whatever the
// player does (crash, hang, garbage on its output), the viewer only hears of it through `said`
// and `finished`.
class PlayerProcess final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayerProcess)

public:
    // How the run ended.
    enum class End {
        Ended,      // the medium played to its end
        Failed,     // the player said why the medium cannot be played
        Stopped,    // asked to stop, it ended
        Forced,     // asked to stop, it did not end in time and was ended by force
        Crashed,    // it ended by itself without a word about the medium
        Silent,     // it stopped answering and was ended by force
        NotStarted, // the program could not be started
    };

    // A player that says nothing at all from its start for this long is ended; once it has
    // spoken, a silence of kSilenceMs (it speaks four times a second); asked to stop, it has
    // kStopGraceMs to end by itself.
    static constexpr int kFirstWordMs = 10000;
    static constexpr int kSilenceMs = 4000;
    static constexpr int kStopGraceMs = 2000;

    PlayerProcess(const QString& program, PlayerCommand command, QObject* parent);
    // A player still running when this goes is ended by force.
    ~PlayerProcess() override;

    void start();
    // A player started warm is given its medium.
    void give(const PlayerCommand& medium);
    // A cued video plays.
    void play();
    // Asks the player to stop; it ends by itself, or by force after kStopGraceMs.
    void stop();

    const PlayerReport& report() const { return report_; }
    const PlayerCommand& command() const { return command_; }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    bool stopping() const { return stopAsked_; }
    qint64 processId() const { return process_.processId(); }

signals:
    void said(const halcyra::PlayerEvent& event);
    // Once, when the process has ended (and been reaped); `why` says it for the log.
    void finished(halcyra::PlayerProcess::End how, const QString& why);

private:
    void send(const PlayerCommand& command);
    void readOutput();
    void processEnded();
    void endByForce(End how);
    void finish(End how, const QString& why);

    QProcess process_;
    PlayerCommand command_;
    PlayerReport report_;
    LineSplitter lines_;
    QTimer silence_; // restarted by every word
    QTimer stopGrace_;
    bool spoken_ = false;
    bool stopAsked_ = false;
    bool finished_ = false;
    std::optional<End> forced_; // ended by force, and why
};

} // namespace halcyra
