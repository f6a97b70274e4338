#include "PlayerPool.h"

#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(lcPool, "halcyra.media.pool")

namespace halcyra {

PlayerPool::PlayerPool(QString program, std::function<bool()> mayWarm, QObject* parent)
    : QObject(parent), program_(std::move(program)), mayWarm_(std::move(mayWarm)) {
    readyVideoKept_.setSingleShot(true);
    readyVideoKept_.setInterval(kReadyVideoKeptMs);
    connect(&readyVideoKept_, &QTimer::timeout, this, &PlayerPool::forgetReady);
    warmPlayerDue_.setSingleShot(true);
    warmPlayerDue_.setInterval(kWarmPlayerAfterMs);
    connect(&warmPlayerDue_, &QTimer::timeout, this, &PlayerPool::warmIfWanted);
}

void PlayerPool::play(const PlayerCommand& command) {
    letGo();
    if (!playReadyVideo(command)) {
        forgetReady();
        player_ = startPlayer(command);
    }
    connect(player_, &PlayerProcess::said, this, &PlayerPool::said);
}

bool PlayerPool::playReadyVideo(const PlayerCommand& command) {
    // One that has failed meanwhile (a missing file) is not taken: its error was heard by nobody,
    // and a player started anew says it.
    if (!readyVideo_ || command.kind != PlayerCommand::Kind::Video || !readyVideo_->running() ||
        readyVideo_->report().over() ||
        readyVideo_->command() !=
            PlayerCommand::cue(command.window, command.width, command.height, command.address))
        return false;
    readyVideoKept_.stop();
    player_ = std::exchange(readyVideo_, nullptr);
    player_->play();
    return true;
}

void PlayerPool::makeReady(const PlayerCommand& cue) {
    if (readyVideo_ && readyVideo_->command() == cue)
        return;
    forgetReady();
    readyVideo_ = startPlayer(cue);
    readyVideoKept_.start();
}

void PlayerPool::forgetReady() {
    readyVideoKept_.stop();
    if (readyVideo_)
        std::exchange(readyVideo_, nullptr)->stop();
}

// The medium takes the warm player, whose framework has started and loaded its plugins; another
// is warmed for the medium after it.
PlayerProcess* PlayerPool::startPlayer(const PlayerCommand& command) {
    if (!warmPlayer_)
        return launch(command);
    PlayerProcess* player = std::exchange(warmPlayer_, nullptr);
    player->give(command);
    warmSoon();
    return player;
}

PlayerProcess* PlayerPool::launch(const PlayerCommand& command) {
    auto* player = new PlayerProcess(program_, command, this);
    connect(player, &PlayerProcess::finished, this,
            [this, player](PlayerProcess::End how, const QString& why) {
                playerFinished(player, how, why);
            });
    player->start();
    return player;
}

void PlayerPool::keepWarm(bool wanted) {
    warmPlayerWanted_ = wanted;
    if (wanted) {
        warmSoon();
        return;
    }
    warmPlayerDue_.stop();
    if (warmPlayer_)
        std::exchange(warmPlayer_, nullptr)->stop();
}

void PlayerPool::warmSoon() {
    if (warmPlayerWanted_ && !warmPlayer_)
        warmPlayerDue_.start();
}

// Put off while it may not be warmed: whatever then allows it asks again (warmSoon).
void PlayerPool::warmIfWanted() {
    if (!warmPlayerWanted_ || warmPlayer_ || !mayWarm_())
        return;
    warmPlayer_ = launch(PlayerCommand::warm());
}

void PlayerPool::letGo() {
    if (!player_)
        return;
    disconnect(player_, &PlayerProcess::said, this, &PlayerPool::said);
    std::exchange(player_, nullptr)->stop();
}

void PlayerPool::playerFinished(PlayerProcess* player, PlayerProcess::End how, const QString& why) {
    player->deleteLater();
    if (player == warmPlayer_) { // the medium will have a player started for it
        warmPlayer_ = nullptr;
        qCInfo(lcPool).noquote() << "the player kept warm ended:" << why;
        return;
    }
    if (player == readyVideo_) { // it is started again when its page comes, and then says why
        readyVideo_ = nullptr;
        readyVideoKept_.stop();
        return;
    }
    if (how == PlayerProcess::End::Forced)
        qCWarning(lcPool).noquote() << why << "after playing" << player->command().address.c_str();
    if (player != player_)
        return; // let go before it ended
    player_ = nullptr;
    if (how == PlayerProcess::End::NotStarted || how == PlayerProcess::End::Crashed ||
        how == PlayerProcess::End::Silent)
        emit lost(how, why);
    // The end and the player's own error have been said already.
}

} // namespace halcyra
