// The player program: plays one video or one sound for the viewer, which starts it for each medium
// and ends it when the medium is no longer wanted (see PlayerProtocol.h). The media framework's
// libraries, plugins and buffers live here, so they go when the medium goes, and a decoder that
// crashes or hangs takes only this process with it.

#include "LineSplitter.h"
#include "MediaPipeline.h"
#include "PlayerProtocol.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <glib-unix.h>
#include <gst/gst.h>
#include <optional>
#include <sys/prctl.h>
#include <unistd.h>

using namespace halcyra;

namespace {

// Often enough for the viewer to see the medium move on between two of its looks; the line is
// also the player's sign of life.
constexpr unsigned kPositionEveryMs = 250;

void writeLine(const std::string& line) {
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(0); // nobody reads what the player says: the viewer has gone
        written += static_cast<std::size_t>(n);
    }
}

// What happens is said at once; after the end or a failure there is nothing more to do.
void tell(const PlayerEvent& event) {
    writeLine(encodePlayerEvent(event));
    if (event.kind == PlayerEvent::Kind::Ended || event.kind == PlayerEvent::Kind::Error)
        ::_exit(0);
}

struct Player {
    MediaPipeline pipeline{&tell};
    LineSplitter commands;
    bool started = false;
};

void obey(Player& player, const std::string& line) {
    const std::optional<PlayerCommand> command = parsePlayerCommand(line);
    if (!command) {
        std::fprintf(stderr, "halcyra-player: not a command: %s\n", escapePlayerText(line).c_str());
        return;
    }
    if (command->kind == PlayerCommand::Kind::Stop)
        ::_exit(0);
    if (command->kind == PlayerCommand::Kind::Play) {
        player.pipeline.play();
        return;
    }
    if (command->kind == PlayerCommand::Kind::Warm) {
        if (!player.started)
            MediaPipeline::loadCoursePlugins();
        return;
    }
    if (player.started)
        return; // one medium per player
    player.started = true;
    player.pipeline.start(*command);
}

gboolean onCommands(gint fd, GIOCondition, gpointer data) {
    auto& player = *static_cast<Player*>(data);
    char bytes[4096];
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR)
        return G_SOURCE_CONTINUE;
    if (n <= 0)
        ::_exit(0); // the viewer closed its end, or ended
    for (const std::string& line : player.commands.take({bytes, static_cast<std::size_t>(n)}))
        obey(player, line);
    return G_SOURCE_CONTINUE;
}

gboolean onPositionDue(gpointer data) {
    auto& player = *static_cast<Player*>(data);
    if (player.started)
        player.pipeline.tellLength();
    tell(PlayerEvent::at(player.pipeline.position()));
    return G_SOURCE_CONTINUE;
}

} // namespace

int main(int argc, char** argv) {
    // A viewer that ends, even by force, ends its player: its end of the command pipe closes, and
    // should the player be too stuck to notice, the kernel ends it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    gst_init(&argc, &argv);
    if (argc > 1) {
        std::fprintf(stderr,
                     "usage: %s   (started by the viewer, which speaks to it on its "
                     "standard input and output)\n",
                     argv[0]);
        return 2;
    }
    Player player;
    g_unix_fd_add(STDIN_FILENO, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                  &onCommands, &player);
    g_timeout_add(kPositionEveryMs, &onPositionDue, &player);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}
