#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace halcyra {

// The file a request path names below the served folder, or nothing when the path is malformed,
// tries to climb out of the folder (".." segments, backslashes, a NUL, or a link that points
// outside), or names no regular file. The path is taken as the HTTP layer hands it over: already
// percent-decoded once and without its query, so "100%.zr" names the file 100%.zr. Empty segments
// are skipped, so "zr//zr/title.avi" names zr/zr/title.avi.
std::optional<std::filesystem::path> resolveServedPath(const std::filesystem::path& root,
                                                       std::string_view decodedPath);

// The content type a file is served with; course pages (".zr") are HTML. Text types carry no
// charset: a page's own declaration decides, as it would from any web server.
std::string contentTypeFor(const std::filesystem::path& file);

// Whether a request's Host header names this server itself ("127.0.0.1:<port>" or
// "localhost:<port>", the name in any case). Anything else is refused, so a page of another site
// that had its name resolved to the loopback address cannot read the course.
bool isOwnHost(std::string_view host, int port);

} // namespace halcyra
