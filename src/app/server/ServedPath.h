#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace halcyra {

// The file a request path names below the served folder, or nothing when the path is malformed,
// tries to climb out of the folder (".." segments, encoded or not, or a link that points outside),
// or names no regular file. Empty segments are skipped, so "zr//zr/title.avi" names zr/zr/title.avi.
std::optional<std::filesystem::path> resolveServedPath(const std::filesystem::path& root,
                                                       std::string_view requestPath);

// The content type a file is served with; course pages (".zr") are HTML.
std::string contentTypeFor(const std::filesystem::path& file);

} // namespace halcyra
