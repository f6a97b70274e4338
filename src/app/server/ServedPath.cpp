/*
 * Turns what a request names into what the server can use: the target into a path and an
 * authority, the path into a file below the root, a file name into a content type, and a host into
 * whether it is the server's own. Percent escapes are decoded once, in parseRequestTarget, and the
 * path rules work on the decoded text, so an escaped slash or dot counts like a plain one.
 * resolveServedPathBelow then follows links and compares the result with a root that must already
 * be canonical.
 */
#include "ServedPath.h"

#include "AsciiText.h"

#include <algorithm>
#include <map>

namespace halcyra {
namespace {

// An escape that is cut short or not hexadecimal stays as it is: "%41" becomes "A", but "%4"
// remains. Decoded text is not decoded again, so "%252e" gives "%2e".
std::string percentDecoded(std::string_view text) {
    if (text.find('%') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Compares whole components and not characters, so "/srv/course2" is not inside "/srv/course".
// Both paths must be canonical, as a ".." would be compared like a name.
bool isInside(const std::filesystem::path& root, const std::filesystem::path& file) {
    auto r = root.begin(), f = file.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == file.end() || *r != *f)
            return false;
    return true;
}

} // namespace

std::optional<std::filesystem::path> resolveServedPath(const std::filesystem::path& root,
                                                       std::string_view decodedPath) {
    std::error_code ec;
    const auto canonicalRoot = std::filesystem::canonical(root, ec);
    if (ec)
        return std::nullopt;
    return resolveServedPathBelow(canonicalRoot, decodedPath);
}

// Empty and "." segments are dropped, so "/a//./b" gives "a/b". A ".." refuses the whole path,
// even where it would stay inside, and "/" alone gives nothing.
std::optional<std::filesystem::path> servedRelativePath(std::string_view decodedPath) {
    // A NUL would end the path early in a system call, and a backslash separates folders on
    // Windows, where it would get past the split at slashes below.
    if (decodedPath.empty() || decodedPath.front() != '/' ||
        decodedPath.find('\0') != std::string_view::npos ||
        decodedPath.find('\\') != std::string_view::npos)
        return std::nullopt;

    std::filesystem::path relative;
    std::size_t start = 0;
    // A start equal to the size is still a valid, empty segment: for "/a/" start is 0, 1 and 3,
    // and 4 ends the loop.
    while (start <= decodedPath.size()) {
        std::size_t end = decodedPath.find('/', start);
        if (end == std::string_view::npos)
            end = decodedPath.size();
        const std::string_view segment = decodedPath.substr(start, end - start);
        if (segment == "..")
            return std::nullopt;
        if (!segment.empty() && segment != ".") {
            const auto name = pathFromUtf8(segment);
            if (!name)
                return std::nullopt;
            relative /= *name;
        }
        start = end + 1;
    }
    if (relative.empty())
        return std::nullopt;
    return relative;
}

std::optional<std::filesystem::path>
resolveServedPathBelow(const std::filesystem::path& canonicalRoot, std::string_view decodedPath) {
    const auto relative = servedRelativePath(decodedPath);
    if (!relative)
        return std::nullopt;
    std::error_code ec;
    const auto file = std::filesystem::canonical(canonicalRoot / *relative, ec);
    // canonical has followed the links by now, so this compares where the file really lies. On
    // Windows a segment with a drive letter can also replace the root when the paths are joined.
    if (ec || !isInside(canonicalRoot, file) || !std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    return file;
}

std::optional<RequestTarget> parseRequestTarget(std::string_view target) {
    RequestTarget parsed;
    if (!target.starts_with('/')) {
        constexpr std::string_view scheme = "http://";
        if (target.size() < scheme.size() ||
            lowerAsciiCopy(target.substr(0, scheme.size())) != scheme)
            return std::nullopt;
        target.remove_prefix(scheme.size());
        const std::size_t end = std::min(target.find('/'), target.find('?'));
        const std::string_view authority = target.substr(0, end);
        if (authority.empty() || authority.find('@') != std::string_view::npos)
            return std::nullopt;
        parsed.authority = std::string(authority);
        target.remove_prefix(authority.size());
        // What is left is empty or only a query such as "?x=1"; the query is not used, so the root
        // path stands for both.
        if (!target.starts_with('/'))
            target = "/";
    }
    // The query is cut off before decoding, so an escaped question mark (%3F) stays part of the
    // file name.
    parsed.path = percentDecoded(target.substr(0, target.find('?')));
    return parsed;
}

std::optional<std::filesystem::path> pathFromUtf8(std::string_view utf8) {
#ifdef _WIN32
    try {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::exception&) {
        return std::nullopt; // not UTF-8: no file is named so
    }
#else
    // File names are plain bytes here, so nothing is checked or converted and this does not fail
    // for text that is not UTF-8.
    return std::filesystem::path(utf8);
#endif
}

std::string utf8Of(const std::filesystem::path& path) {
#ifdef _WIN32
    // string() would convert to the system's code page, which cannot hold every name.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

// The result points into the static table or a literal, so it outlives `path`. Only the last
// extension counts, in any case of letters: "/a/Photo.JPG" is image/jpeg. Without a slash, rfind's
// npos plus 1 wraps to 0 and the whole text is the name.
std::string_view contentTypeOf(std::string_view path) {
    // A web server's usual table, for what course packages hold: pages and their parts, pictures,
    // fonts, media, documents. Scripts have the type of RFC 9239, modules included.
    static const std::map<std::string, std::string, std::less<>> types = {
        {".zr", "text/html"},
        {".html", "text/html"},
        {".htm", "text/html"},
        {".shtml", "text/html"},
        {".xhtml", "application/xhtml+xml"},
        {".css", "text/css"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".xml", "text/xml"},
        {".txt", "text/plain"},
        {".vtt", "text/vtt"},
        {".gif", "image/gif"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".png", "image/png"},
        {".avif", "image/avif"},
        {".webp", "image/webp"},
        {".svg", "image/svg+xml"},
        {".svgz", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".bmp", "image/x-ms-bmp"},
        {".tif", "image/tiff"},
        {".tiff", "image/tiff"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".eot", "application/vnd.ms-fontobject"},
        {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},
        {".m4a", "audio/x-m4a"},
        {".wav", "audio/wav"},
        {".mid", "audio/midi"},
        {".midi", "audio/midi"},
        {".mp4", "video/mp4"},
        {".m4v", "video/x-m4v"},
        {".webm", "video/webm"},
        {".avi", "video/x-msvideo"},
        {".mpeg", "video/mpeg"},
        {".mpg", "video/mpeg"},
        {".mov", "video/quicktime"},
        {".wmv", "video/x-ms-wmv"},
        {".asf", "video/x-ms-asf"},
        {".3gp", "video/3gpp"},
        {".ts", "video/mp2t"},
        {".m3u8", "application/vnd.apple.mpegurl"},
        {".swf", "application/x-shockwave-flash"},
        {".pdf", "application/pdf"},
        {".zip", "application/zip"},
        {".doc", "application/msword"},
        {".xls", "application/vnd.ms-excel"},
        {".ppt", "application/vnd.ms-powerpoint"},
        {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {".pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {".odt", "application/vnd.oasis.opendocument.text"},
        {".ods", "application/vnd.oasis.opendocument.spreadsheet"},
        {".odp", "application/vnd.oasis.opendocument.presentation"},
    };
    constexpr std::string_view unknown = "application/octet-stream";
    // The extension as the file system's paths tell it: from the last dot of the name, the dot a
    // name begins with (".profile") not counted.
    std::string_view name = path.substr(std::min(path.rfind('/') + 1, path.size()));
    if (name.starts_with('.'))
        name.remove_prefix(1);
    const std::size_t dot = name.rfind('.');
    // The limit keeps the extension, dot included, within the 16 bytes of `lower`; the longest in
    // the table has 6.
    if (dot == std::string_view::npos || name.size() - dot > 16)
        return unknown;
    char lower[16];
    std::size_t length = 0;
    for (const char c : name.substr(dot))
        lower[length++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    const auto it = types.find(std::string_view(lower, length));
    return it == types.end() ? unknown : std::string_view(it->second);
}

std::string contentTypeFor(const std::filesystem::path& file) {
    return std::string(contentTypeOf(utf8Of(file.filename())));
}

namespace {

// Four decimal numbers of at most three digits each, up to 255, without leading zeros.
bool isDottedAddress(std::string_view text) {
    int parts = 0;
    for (;;) {
        const std::size_t dot = std::min(text.find('.'), text.size());
        const std::string_view part = text.substr(0, dot);
        // The order matters: stoi throws on text without digits and on numbers too large for an
        // int, so length and digits are checked first.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0') ||
            part.find_first_not_of("0123456789") != std::string_view::npos ||
            std::stoi(std::string(part)) > 255)
            return false;
        ++parts;
        // No dot was left: "1.2.3" ends here with three parts and fails, while "1.2.3." has
        // already failed on its empty last part.
        if (dot == text.size())
            return parts == 4;
        text.remove_prefix(dot + 1);
    }
}

bool isNumericAddress(std::string_view name) {
    // An IPv6 address is judged by its characters alone and must be in lower case. The first other
    // character has to be the closing bracket: in "[::1]" that is index 4, the last.
    if (name.size() > 2 && name.front() == '[' && name.back() == ']')
        return name.find_first_not_of("0123456789abcdef:.", 1) == name.size() - 1;
    return isDottedAddress(name);
}

} // namespace

// The port must be written out: for port 8080, "localhost:8080" matches and "localhost" does not.
// A host that is only ":8080" is refused, as no name is left.
bool isOwnHost(std::string_view host, const ServerNames& names) {
    const std::string suffix = ":" + std::to_string(names.port);
    if (names.port <= 0 || host.size() <= suffix.size() || !host.ends_with(suffix))
        return false;
    host.remove_suffix(suffix.size());
    // Host names compare without regard to case.
    const std::string name = lowerAsciiCopy(host);
    if (name == "127.0.0.1" || name == "localhost")
        return true;
    if (names.anyNumericAddress && isNumericAddress(name))
        return true;
    // Own names must be in lower case to match. With "pc1", both "pc1" and "pc1.school.lan" match,
    // but not "pc10", "pc1." or "pc1.lan.". A numeric own name matches only exactly, since
    // "10.0.0.1.example.com" is a name anyone could register below their own domain.
    return std::ranges::any_of(names.names, [&](const std::string& own) {
        return name == own ||
               (name.starts_with(own) && name.size() > own.size() + 1 && name[own.size()] == '.' &&
                name.back() != '.' && !isNumericAddress(own));
    });
}

bool isOwnHost(std::string_view host, int port) {
    return isOwnHost(host, ServerNames{port, {}, false});
}

} // namespace halcyra
