#include "ServedPath.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace halcyra {
namespace {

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
    if (decodedPath.empty() || decodedPath.front() != '/' ||
        decodedPath.find('\0') != std::string_view::npos ||
        decodedPath.find('\\') != std::string_view::npos)
        return std::nullopt;

    std::filesystem::path relative;
    std::size_t start = 0;
    while (start <= decodedPath.size()) {
        std::size_t end = decodedPath.find('/', start);
        if (end == std::string_view::npos)
            end = decodedPath.size();
        const std::string_view segment = decodedPath.substr(start, end - start);
        if (segment == "..")
            return std::nullopt;
        if (!segment.empty() && segment != ".")
            relative /= segment;
        start = end + 1;
    }
    if (relative.empty())
        return std::nullopt;

    std::error_code ec;
    const auto canonicalRoot = std::filesystem::canonical(root, ec);
    if (ec)
        return std::nullopt;
    const auto file = std::filesystem::canonical(canonicalRoot / relative, ec);
    if (ec || !isInside(canonicalRoot, file) || !std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    return file;
}

std::string contentTypeFor(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".zr", "text/html"},   {".html", "text/html"},      {".htm", "text/html"},
        {".css", "text/css"},   {".js", "text/javascript"},  {".avi", "video/x-msvideo"},
        {".wav", "audio/wav"},  {".jpg", "image/jpeg"},      {".jpeg", "image/jpeg"},
        {".png", "image/png"},  {".gif", "image/gif"},       {".svg", "image/svg+xml"},
        {".txt", "text/plain"}, {".pdf", "application/pdf"}, {".mp4", "video/mp4"},
        {".mp3", "audio/mpeg"}, {".webm", "video/webm"},     {".json", "application/json"},
    };
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = types.find(ext);
    return it == types.end() ? "application/octet-stream" : it->second;
}

bool isOwnHost(std::string_view host, int port) {
    const std::string suffix = ":" + std::to_string(port);
    if (port <= 0 || host.size() <= suffix.size() || !host.ends_with(suffix))
        return false;
    host.remove_suffix(suffix.size());
    // Host names compare without regard to case.
    std::string name(host);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "127.0.0.1" || name == "localhost";
}

} // namespace halcyra
