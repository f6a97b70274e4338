// Bytes a client sends the course server: its head is found where it ends however the bytes are
// split into reads, made CRLF and read by the HTTP parser, then answered below a small served
// folder with nothing from outside it; the log line that names it holds no control character,
// and the target taken apart never yields a path with a byte the decoding did not make.
#include "CourseAnswer.h"
#include "FuzzInput.h"
#include "RequestHead.h"
#include "ServedPath.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace {

namespace http = boost::beast::http;

const std::filesystem::path& servedRoot() {
    static const std::filesystem::path root = [] {
        std::filesystem::path base = std::filesystem::temp_directory_path() /
                                     ("halcyra-fuzz-head-" + std::to_string(::getuid()));
        std::filesystem::create_directories(base / "site/zr_cbt/zr");
        std::ofstream(base / "site/zr_cbt/zr/zra.zr") << "<p>contents</p>";
        std::ofstream(base / "secret.txt") << "outside";
        std::error_code ec;
        std::filesystem::create_symlink(base / "secret.txt", base / "site/zr_cbt/zr/out.zr", ec);
        return std::filesystem::canonical(base / "site");
    }();
    return root;
}

void checkLogLine(std::string_view text) {
    for (const char c : halcyra::escapedForLog(text)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            std::abort(); // a control character reaches the log
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(halcyra::fuzz::asText(data, size));
    bytes.erase(0, halcyra::emptyLinesBefore(bytes));
    const std::size_t end = halcyra::headEnd(bytes);
    // Read in pieces of 3 bytes, the search resumed each time: the same end.
    std::size_t pieceEnd = std::string::npos;
    for (std::size_t got = 0; got < bytes.size() && pieceEnd == std::string::npos;) {
        const std::size_t before = got;
        got = std::min(bytes.size(), got + 3);
        pieceEnd = halcyra::headEnd(std::string_view(bytes).substr(0, got), before);
    }
    if (pieceEnd != end)
        std::abort();
    checkLogLine(bytes);
    if (end == std::string::npos)
        return 0;
    const std::string head = halcyra::withCrlfLineEnds(std::string_view(bytes).substr(0, end));
    http::request_parser<http::empty_body> parser;
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(head), error);
    if (!parser.is_header_done())
        return 0;
    const auto& request = parser.get().base();
    if (const auto target = halcyra::parseRequestTarget(
            std::string_view(request.target().data(), request.target().size()))) {
        checkLogLine(target->path);
        if (const auto file = halcyra::resolveServedPathBelow(servedRoot(), target->path)) {
            const auto [rootEnd, _] =
                std::mismatch(servedRoot().begin(), servedRoot().end(), file->begin(), file->end());
            if (rootEnd != servedRoot().end())
                std::abort(); // a file outside the served folder
        }
    }
    std::string logged;
    static const halcyra::ServedFolder folder(servedRoot());
    auto answer = halcyra::answerRequest(folder, 8080, request, logged);
    checkLogLine(logged);
    if (answer.body().file && answer.body().count > 0) {
        std::string body(static_cast<std::size_t>(answer.body().count), '\0');
        std::error_code readError;
        answer.body().file->read(answer.body().first, body.data(), body.size(), readError);
        if (body.find("outside") != std::string::npos)
            std::abort(); // the file outside was answered
    }
    return 0;
}
