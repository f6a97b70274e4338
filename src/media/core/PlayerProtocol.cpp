/*
 * Turns commands and events into protocol lines and reads them back. The encoders finish a line
 * with its line feed, which the parsers expect to be gone already. Both parsers cut off the first
 * word, then accept the message only if the rest of the line is present or absent as that word
 * demands. Numbers must fill their field, text passes through the escape pair, and a field that
 * fails makes the whole message nothing. No state is kept between calls.
 */
#include "PlayerProtocol.h"

#include "AsciiText.h"

#include <charconv>
#include <vector>

namespace halcyra {
namespace {

constexpr int kLargestSize = 32767;

// Takes an unsigned char because a signed one would make bytes from 0x80 up negative and so pass
// them for control characters; as it is, UTF-8 text goes through unchanged. The backslash is
// included so that a literal one is not read back as the start of an escape.
bool needsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '\\';
}

// The line's word and what follows the space after it (nothing when the word ends the line).
struct Split {
    std::string_view word;
    // An empty rest is not the same as none: "play " has an empty one and is refused, while "sound
    // " gives a sound with an empty address.
    std::optional<std::string_view> rest;
};

Split splitWord(std::string_view line) {
    const auto space = line.find(' ');
    if (space == std::string_view::npos)
        return {line, std::nullopt};
    return {line.substr(0, space), line.substr(space + 1)};
}

// std::from_chars skips no spaces, takes no plus sign and reports overflow; comparing its stopping
// point with the end also refuses trailing characters, as in "12px".
template <typename Number> std::optional<Number> parseNumber(std::string_view field) {
    Number value{};
    const char* end = field.data() + field.size();
    const auto [at, error] = std::from_chars(field.data(), end, value);
    if (field.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

std::optional<int> parseSize(std::string_view field) {
    const auto size = parseNumber<int>(field);
    if (!size || *size < 1 || *size > kLargestSize)
        return std::nullopt;
    return size;
}

// The first `count` fields of `text` separated by single spaces, and the rest after them.
std::optional<std::vector<std::string_view>> splitFields(std::string_view text, std::size_t count) {
    // Holds count + 1 views into the caller's text, the last one free to contain spaces: "7 640
    // 480 a b" with a count of 3 gives "7", "640", "480" and "a b". Two spaces in a row among the
    // counted fields give an empty one, which the number parsers refuse.
    std::vector<std::string_view> fields;
    for (std::size_t i = 0; i < count; ++i) {
        const auto space = text.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        fields.push_back(text.substr(0, space));
        text.remove_prefix(space + 1);
    }
    fields.push_back(text);
    return fields;
}

// A picture's window, its size and the medium's address; `kind` says what is asked of them.
std::optional<PlayerCommand> parsePicture(PlayerCommand::Kind kind, std::string_view rest) {
    const auto fields = splitFields(rest, 3);
    if (!fields)
        return std::nullopt;
    const auto window = parseNumber<std::uint64_t>((*fields)[0]);
    const auto width = parseSize((*fields)[1]);
    const auto height = parseSize((*fields)[2]);
    auto address = unescapePlayerText((*fields)[3]);
    if (!window || !width || !height || !address)
        return std::nullopt;
    return PlayerCommand{kind, *window, *width, *height, std::move(*address)};
}

} // namespace

std::string escapePlayerText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!needsEscape(byte)) {
            out += c;
            continue;
        }
        out += "\\x";
        // The high four bits, then the low four: a line feed, 0x0A, becomes \x0A.
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    }
    return out;
}

std::optional<std::string> unescapePlayerText(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto byte = static_cast<unsigned char>(field[i]);
        if (byte < 0x20 || byte == 0x7f)
            return std::nullopt; // only ever written escaped
        if (byte != '\\') {
            out += field[i];
            continue;
        }
        // An escape takes four characters, counting the backslash; the length is tested first so
        // that the reads at i + 1 to i + 3 stay inside the field.
        if (field.size() - i < 4 || field[i + 1] != 'x')
            return std::nullopt;
        const int high = hexDigitValue(field[i + 2]), low = hexDigitValue(field[i + 3]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        // Skips three of the escape's four characters; the loop's own step passes the last.
        i += 3;
    }
    return out;
}

std::string encodePlayerCommand(const PlayerCommand& command) {
    switch (command.kind) {
    case PlayerCommand::Kind::Video:
    case PlayerCommand::Kind::Cue:
        return (command.kind == PlayerCommand::Kind::Cue ? "cue " : "video ") +
               std::to_string(command.window) + " " + std::to_string(command.width) + " " +
               std::to_string(command.height) + " " + escapePlayerText(command.address) + "\n";
    case PlayerCommand::Kind::Sound:
        return "sound " + escapePlayerText(command.address) + "\n";
    case PlayerCommand::Kind::Play:
        return "play\n";
    case PlayerCommand::Kind::Warm:
        return "warm\n";
    // Leaves the switch for the return below it, which also gives a result for a kind outside the
    // enumeration.
    case PlayerCommand::Kind::Stop:
        break;
    }
    return "stop\n";
}

std::optional<PlayerCommand> parsePlayerCommand(std::string_view line) {
    const auto [word, rest] = splitWord(line);
    if (word == "video" && rest)
        return parsePicture(PlayerCommand::Kind::Video, *rest);
    if (word == "cue" && rest)
        return parsePicture(PlayerCommand::Kind::Cue, *rest);
    if (word == "sound" && rest) {
        auto address = unescapePlayerText(*rest);
        if (!address)
            return std::nullopt;
        return PlayerCommand::sound(std::move(*address));
    }
    if (word == "play" && !rest)
        return PlayerCommand::play();
    if (word == "warm" && !rest)
        return PlayerCommand::warm();
    if (word == "stop" && !rest)
        return PlayerCommand::stop();
    return std::nullopt;
}

std::string encodePlayerEvent(const PlayerEvent& event) {
    using Kind = PlayerEvent::Kind;
    switch (event.kind) {
    case Kind::Playing:
        return "state playing\n";
    case Kind::Paused:
        return "state paused\n";
    case Kind::Buffering:
        return "state buffering\n";
    case Kind::Position:
        return "position " + std::to_string(event.ms) + "\n";
    case Kind::Length:
        return "length " + std::to_string(event.ms) + "\n";
    case Kind::Picture:
        return "picture\n";
    case Kind::Error:
        return "error " + escapePlayerText(event.text) + "\n";
    case Kind::Ended:
        break;
    }
    return "ended\n";
}

std::optional<PlayerEvent> parsePlayerEvent(std::string_view line) {
    using Kind = PlayerEvent::Kind;
    const auto [word, rest] = splitWord(line);
    if (word == "state" && rest) {
        if (*rest == "playing")
            return PlayerEvent::of(Kind::Playing);
        if (*rest == "paused")
            return PlayerEvent::of(Kind::Paused);
        if (*rest == "buffering")
            return PlayerEvent::of(Kind::Buffering);
        return std::nullopt;
    }
    if ((word == "position" || word == "length") && rest) {
        const auto ms = parseNumber<std::int64_t>(*rest);
        // The signed parse lets a minus sign through, so negatives are refused here; PlayerReport
        // keeps -1 for a value not yet known.
        if (!ms || *ms < 0)
            return std::nullopt;
        return word == "length" ? PlayerEvent::lasting(*ms) : PlayerEvent::at(*ms);
    }
    if (word == "error" && rest) {
        auto text = unescapePlayerText(*rest);
        if (!text)
            return std::nullopt;
        return PlayerEvent::failure(std::move(*text));
    }
    // The words left stand alone. A "state" or "error" without its field also gets here and
    // matches none of them.
    if (rest)
        return std::nullopt;
    if (word == "picture")
        return PlayerEvent::of(Kind::Picture);
    if (word == "ended")
        return PlayerEvent::of(Kind::Ended);
    return std::nullopt;
}

} // namespace halcyra
