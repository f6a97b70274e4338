#include "ServedPath.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace halcyra {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> percentDecode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size())
            return std::nullopt;
        int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

bool isInside(const std::filesystem::path& root, const std::filesystem::path& file) {
    auto r = root.begin(), f = file.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == file.end() || *r != *f)
            return false;
    return true;
}

} // namespace

std::optional<std::filesystem::path> resolveServedPath(const std::filesystem::path& root,
                                                       std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/')
        return std::nullopt;
    if (auto query = requestPath.find_first_of("?#"); query != std::string_view::npos)
        requestPath = requestPath.substr(0, query);
    auto decoded = percentDecode(requestPath);
    if (!decoded || decoded->find('\0') != std::string::npos ||
        decoded->find('\\') != std::string::npos)
        return std::nullopt;

    std::filesystem::path relative;
    std::size_t start = 0;
    while (start <= decoded->size()) {
        std::size_t end = decoded->find('/', start);
        if (end == std::string::npos)
            end = decoded->size();
        std::string segment = decoded->substr(start, end - start);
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
        {".zr", "text/html; charset=utf-8"},
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".css", "text/css"},
        {".js", "text/javascript"},
        {".avi", "video/x-msvideo"},
        {".wav", "audio/wav"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".png", "image/png"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".txt", "text/plain; charset=utf-8"},
    };
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = types.find(ext);
    return it == types.end() ? "application/octet-stream" : it->second;
}

} // namespace halcyra
