// A player program that fails as a real one can, for the viewer's tests: started in place of the
// player, it does what HALCYRA_TEST_PLAYER says.
//   (unset)  becomes the real player (REAL_PLAYER), so that a test can fail one medium and play
//            the next;
//   crash    says the medium plays and moves on for a moment, then crashes;
//   hang     says the medium plays once, then says nothing more, reads nothing, and ignores
//            every request to end but the one that cannot be ignored.
//   fail     says at once that the medium cannot be played, then only that it is alive, until
//            it is asked to end (a real player ends a moment after it has said so).
//   play     plays as a real one does, drawing nothing: alive from its start, it waits warm or
//            cued, and plays its medium for HALCYRA_TEST_PLAYER_MS (2000 by default) to its end.

#include "LineSplitter.h"
#include "PlayerProtocol.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace halcyra;

namespace {

void say(const PlayerEvent& event) {
    const std::string line = encodePlayerEvent(event);
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0)
        std::_Exit(0);
}

// The "play" mode: one loop that reads the commands and keeps the time.
int playLikeARealOne() {
    using Clock = std::chrono::steady_clock;
    const char* lasting = std::getenv("HALCYRA_TEST_PLAYER_MS");
    const std::int64_t lengthMs = lasting ? std::atoll(lasting) : 2000;
    LineSplitter lines;
    bool cued = false;
    std::optional<Clock::time_point> playingSince;
    auto nextWord = Clock::now();
    for (;;) {
        const auto now = Clock::now();
        const std::int64_t at =
            playingSince
                ? std::chrono::duration_cast<std::chrono::milliseconds>(now - *playingSince).count()
                : 0;
        if (playingSince && at >= lengthMs) {
            say(PlayerEvent::at(lengthMs));
            say(PlayerEvent::of(PlayerEvent::Kind::Ended));
            return 0;
        }
        if (now >= nextWord) {
            say(PlayerEvent::at(at));
            nextWord = now + std::chrono::milliseconds(250);
        }
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, 20) <= 0)
            continue;
        char bytes[4096];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0)
            return 0;
        for (const std::string& line : lines.take({bytes, static_cast<std::size_t>(n)})) {
            const auto command = parsePlayerCommand(line);
            if (!command)
                continue;
            using Kind = PlayerCommand::Kind;
            if (command->kind == Kind::Stop)
                return 0;
            cued = cued || command->kind == Kind::Cue;
            const bool starts = command->kind == Kind::Video || command->kind == Kind::Sound ||
                                (command->kind == Kind::Play && cued);
            if (starts && !playingSince) {
                playingSince = Clock::now();
                say(PlayerEvent::lasting(lengthMs));
                say(PlayerEvent::of(PlayerEvent::Kind::Playing));
            }
        }
    }
}

} // namespace

int main(int, char** argv) {
    const char* mode = std::getenv("HALCYRA_TEST_PLAYER");
    if (!mode || !*mode) {
        ::execv(REAL_PLAYER, argv);
        std::perror(REAL_PLAYER);
        return 127;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test that started it
    if (std::string(mode) == "play")
        return playLikeARealOne();
    const bool failing = std::string(mode) == "fail";
    if (failing)
        std::thread([] {
            for (;;) {
                say(PlayerEvent::at(0));
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
        }).detach();
    // The medium asked for; a cued one waits for "play".
    LineSplitter lines;
    for (bool waiting = true; waiting;) {
        char bytes[4096];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0)
            return 0;
        for (const std::string& line : lines.take({bytes, static_cast<std::size_t>(n)})) {
            const auto command = parsePlayerCommand(line);
            if (command && failing && command->kind != PlayerCommand::Kind::Stop) {
                if (command->kind != PlayerCommand::Kind::Play &&
                    command->kind != PlayerCommand::Kind::Warm)
                    say(PlayerEvent::failure("the medium cannot be played (test player)"));
                continue;
            }
            if (command && (command->kind == PlayerCommand::Kind::Video ||
                            command->kind == PlayerCommand::Kind::Sound ||
                            command->kind == PlayerCommand::Kind::Play))
                waiting = false;
            if (command && command->kind == PlayerCommand::Kind::Stop)
                return 0;
        }
    }
    say(PlayerEvent::of(PlayerEvent::Kind::Playing));
    say(PlayerEvent::at(0));
    if (std::string(mode) == "crash") {
        for (int ms = 100; ms <= 600; ms += 100) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            say(PlayerEvent::at(ms));
        }
        const rlimit noCore{0, 0}; // a crash that leaves no core file behind
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::raise(SIGSEGV);
    }
    std::signal(SIGTERM, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    for (;;)
        ::pause();
}
