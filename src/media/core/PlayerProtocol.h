#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halcyra {

// What the viewer and its player program say to each other, one line each way per message: the
// viewer writes commands to the player's standard input, the player writes what happens to its
// standard output. A line is a word, then its fields separated by single spaces; a text field
// (an address, an error's words) is the rest of the line, with a backslash and every control
// character written as \xHH, so that no text can end a line or begin another message.
//
//   viewer to player                          player to viewer
//   video WINDOW WIDTH HEIGHT ADDRESS         state playing | state paused | state buffering
//   sound ADDRESS                             position MILLISECONDS   (also a sign of life)
//   cue WINDOW WIDTH HEIGHT ADDRESS           length MILLISECONDS     (once it is known)
//   play                                      picture   (the first picture is drawn)
//   warm                                      error TEXT
//   stop                                      ended     (after the position it ended at)
//
// A video is drawn into the native window WINDOW (an X11 window id), WIDTH x HEIGHT device pixels,
// the picture scaled to fit with its proportions kept. A cued video is made ready to play (its
// start fetched, its first picture decoded) and waits, silent, for "play"; its first picture
// counts as drawn once it plays. A warmed player loads the media framework's plugins for the
// course's media and waits for its medium, which then starts without that load. A player plays
// one medium: a second "video", "sound" or "cue" is ignored, and so is "warm" once it has one. The
// player ends on its own after "ended" or "error", at once on "stop", and when its standard input
// closes (the viewer has gone).

struct PlayerCommand {
    enum class Kind { Video, Sound, Cue, Play, Warm, Stop };
    Kind kind = Kind::Stop;
    std::uint64_t window = 0;
    int width = 0, height = 0;
    std::string address;
    bool operator==(const PlayerCommand&) const = default;

    static PlayerCommand video(std::uint64_t window, int width, int height, std::string address) {
        return {Kind::Video, window, width, height, std::move(address)};
    }
    static PlayerCommand sound(std::string address) {
        return {Kind::Sound, 0, 0, 0, std::move(address)};
    }
    static PlayerCommand cue(std::uint64_t window, int width, int height, std::string address) {
        return {Kind::Cue, window, width, height, std::move(address)};
    }
    static PlayerCommand play() { return {Kind::Play, 0, 0, 0, {}}; }
    static PlayerCommand warm() { return {Kind::Warm, 0, 0, 0, {}}; }
    static PlayerCommand stop() { return {Kind::Stop, 0, 0, 0, {}}; }
};

struct PlayerEvent {
    enum class Kind { Playing, Paused, Buffering, Position, Length, Picture, Error, Ended };
    Kind kind = Kind::Ended;
    std::int64_t ms = 0; // a position's or the length's
    std::string text;    // the error's words
    bool operator==(const PlayerEvent&) const = default;

    static PlayerEvent of(Kind kind) { return {kind, 0, {}}; }
    static PlayerEvent at(std::int64_t positionMs) { return {Kind::Position, positionMs, {}}; }
    static PlayerEvent lasting(std::int64_t lengthMs) { return {Kind::Length, lengthMs, {}}; }
    static PlayerEvent failure(std::string text) { return {Kind::Error, 0, std::move(text)}; }
};

// The line for a message, ending in a line feed.
std::string encodePlayerCommand(const PlayerCommand& command);
std::string encodePlayerEvent(const PlayerEvent& event);
// The message of a line (without its line feed); nothing when the line is none of them, or a field
// is out of its range (a size of 1 to 32767, a position or a length of 0 or more).
std::optional<PlayerCommand> parsePlayerCommand(std::string_view line);
std::optional<PlayerEvent> parsePlayerEvent(std::string_view line);

// A text field as written on a line, and back; nothing for a malformed escape.
std::string escapePlayerText(std::string_view text);
std::optional<std::string> unescapePlayerText(std::string_view field);

} // namespace halcyra
