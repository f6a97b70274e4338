#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// The file a request path names below the served folder, or nothing when the path is malformed,
// tries to climb out of the folder (".." segments, backslashes, a NUL, or a link that points
// outside), or names no regular file. The path is taken as the HTTP layer hands it over: already
// percent-decoded once and without its query, so "100%.zr" names the file 100%.zr. Empty segments
// are skipped, so "zr//zr/title.avi" names zr/zr/title.avi.
std::optional<std::filesystem::path> resolveServedPath(const std::filesystem::path& root,
                                                       std::string_view decodedPath);
// The path a request names relative to the served folder, by those of the rules above that need no
// file system: nothing for a malformed path, one that climbs out by its text (a ".." segment, a
// backslash, a NUL) or names the folder itself.
std::optional<std::filesystem::path> servedRelativePath(std::string_view decodedPath);
// The same as resolveServedPath below a root already made canonical (std::filesystem::canonical),
// which a server resolves once rather than for every request.
std::optional<std::filesystem::path>
resolveServedPathBelow(const std::filesystem::path& canonicalRoot, std::string_view decodedPath);

// A request's target taken apart: its path percent-decoded once and without its query, and for the
// absolute form ("http://127.0.0.1:8080/zr_cbt/zr/zra.zr", which a server must accept) the
// authority it names, which then stands for the Host header. Nothing for a target of any other
// form ("*", "127.0.0.1:8080", another scheme, user information). A "%" not followed by two hex
// digits stays as it is.
struct RequestTarget {
    std::string path;
    std::optional<std::string> authority;
};
std::optional<RequestTarget> parseRequestTarget(std::string_view target);

// A path named in UTF-8 (a decoded request path, a folder given on the command line) as the
// system names it, and back: the bytes themselves on Linux, UTF-16 on Windows, where nothing
// comes of text that is not UTF-8.
std::optional<std::filesystem::path> pathFromUtf8(std::string_view utf8);
std::string utf8Of(const std::filesystem::path& path);

// The content type a file is served with, as web servers commonly give it; course pages (".zr")
// are HTML. Text types carry no charset: a page's own declaration decides, as it would from any
// web server.
std::string contentTypeFor(const std::filesystem::path& file);
// The same for a request's decoded path ("/zr_cbt/zr/pic1.PNG").
std::string_view contentTypeOf(std::string_view path);

// The names a request's Host may give this server, with its port: "127.0.0.1" and "localhost" (in
// any case) for a server on the loopback address. A server on the school's network also answers to
// the names given here (its address, the machine's name, alone or in any domain: "name" stands for
// "name.school.lan" too) and to any address written as numbers ("192.0.2.7", "[2001:db8::7]"): a
// page of another site cannot send those by making its own name resolve to the server.
struct ServerNames {
    int port = 0;
    std::vector<std::string> names; // beside the loopback's, in lower case
    bool anyNumericAddress = false;
};

// Whether a request's Host header names this server itself ("127.0.0.1:<port>" or
// "localhost:<port>" for one on the loopback address, see ServerNames). Anything else is refused,
// so a page of another site that had its name resolved to the server's address cannot read the
// course.
bool isOwnHost(std::string_view host, const ServerNames& names);
bool isOwnHost(std::string_view host, int port);

} // namespace halcyra
