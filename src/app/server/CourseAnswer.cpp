/*
 * Turns a parsed request head into an Answer: status, header fields, and a body that is either a
 * short text or a span of an opened file. A request passes through answerRequest, which settles
 * the log line and the unknown or unreadable cases, then answerFor, which checks host and method
 * and redirects to a contents page, then fileAnswer, which opens the file and weighs conditions
 * and ranges. answerRequest then adds the length and the HEAD and closing rules. Answer gathers
 * its fields as ready text, which writeHead puts behind the status line. bodyFraming stands apart
 * from this path and tells from the head alone how a request's body is delimited.
 */
#include "CourseAnswer.h"

#include "FileAnswer.h"
#include "ServedPath.h"

#include "AsciiText.h"

#include <boost/beast/http/verb.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace halcyra {
namespace {

namespace fs = std::filesystem;
namespace http = boost::beast::http;

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The date of this second, made once a second on each thread.
const std::string& dateNow() {
    // Both are kept per thread, so no lock is needed. The returned reference points at this
    // thread's string, which a call in a later second overwrites; a caller that needs it longer
    // must copy it.
    thread_local std::int64_t made = -1;
    thread_local std::string date;
    if (const std::int64_t now = nowSeconds(); now != made) {
        date = httpDate(now);
        // Set only after the date is made: if httpDate throws, the next call tries again rather
        // than returning a stale date.
        made = now;
    }
    return date;
}

// The answers here are all begun through this function, directly or by way of textAnswer and
// refusal, so each carries a Date.
Answer startAnswer(http::status status) {
    Answer answer(status);
    answer.set(http::field::date, dateNow());
    return answer;
}

Answer textAnswer(http::status status, const std::string& text) {
    Answer answer = startAnswer(status);
    answer.set(http::field::content_type, "text/plain");
    answer.body().text = text + "\n";
    return answer;
}

// Copies nothing: the result is valid only as long as the text it was taken from, here mostly the
// request.
std::string_view view(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

// Gives the first line of that name when a field is repeated. An absent field is nullopt, which
// differs from a field present with an empty value.
std::optional<std::string_view> header(const RequestHead& request, http::field name) {
    const auto it = request.find(name);
    if (it == request.end())
        return std::nullopt;
    return view(it->value());
}

// The address printed for a course, and the server's root, lead to the first contents page
// the course holds.
std::optional<std::string> contentsPage(const fs::path& root, const std::string& path) {
    if (path != "/" && path != "/zr_cbt/zr/" && path != "/zr_cbt/zr" && path != "/zr_cbt/" &&
        path != "/zr_cbt")
        return std::nullopt;
    // Tries zra.zr to zrk.zr in order: with only zrc.zr and zrf.zr on disk the result is
    // /zr_cbt/zr/zrc.zr. With none, the caller goes on to treat the path as an ordinary file.
    for (char c = 'a'; c <= 'k'; ++c) {
        const std::string name = std::string("zr") + c + ".zr";
        std::error_code ec;
        // The overload with an error code does not throw for a file that is missing or can't be
        // examined; that name is just passed over.
        if (fs::is_regular_file(root / "zr_cbt" / "zr" / name, ec))
            return "/zr_cbt/zr/" + name;
    }
    return std::nullopt;
}

// The methods HTTP defines; any other is not implemented (501), these are not allowed (405).
bool isDefinedMethod(std::string_view method) {
    // Compared with case, as HTTP methods are: "get" is not found here and is answered with 501.
    static constexpr std::array<std::string_view, 10> known = {
        "GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};
    return std::find(known.begin(), known.end(), method) != known.end();
}

// Covers both the limit of this process and that of the whole system.
bool isOutOfDescriptors(std::error_code error) {
    return error == std::errc::too_many_files_open ||
           error == std::errc::too_many_files_open_in_system;
}

Answer fileAnswer(const ServedFolder& folder, const std::string& path, const RequestHead& request,
                  const FileOpener& open) {
    // Opened before anything is answered, so that a file that cannot be read gets its status.
    std::shared_ptr<ServedFile> opened;
    // An opener may fill this in itself. One that reports success without a version must have set
    // the opened file, because its version is then read from there.
    std::optional<FileVersion> version;
    std::error_code error;
    if (open) {
        error = open(path, opened, version);
    } else {
        opened = std::make_shared<ServedFile>();
        error = folder.open(path, *opened);
    }
    // Checked ahead of the other errors: this lack passes, so the client is told to try again in a
    // second instead of being told that the file does not exist.
    if (isOutOfDescriptors(error)) {
        Answer answer = textAnswer(http::status::service_unavailable,
                                   "Service unavailable: the server is out of file descriptors");
        answer.set(http::field::retry_after, "1");
        return answer;
    }
    if (error)
        return error == std::errc::permission_denied
                   ? textAnswer(http::status::forbidden, "Forbidden")
                   : textAnswer(http::status::not_found, "Not found");
    if (!version)
        version = opened->version(); // nothing for a folder
    if (!version)
        return textAnswer(http::status::not_found, "Not found");

    Answer answer = startAnswer(http::status::ok);
    answer.set(http::field::etag, entityTag(*version));
    answer.set(http::field::last_modified, httpDate(version->modifiedSeconds));
    // Kept, but checked with the server each time: course folders change while they are served.
    answer.set(http::field::cache_control, "no-cache");
    answer.set(http::field::accept_ranges, "bytes");
    if (isNotModified(header(request, http::field::if_none_match),
                      header(request, http::field::if_modified_since), *version)) {
        answer.result(http::status::not_modified);
        // Set here from the file's size because the body is still empty; answerRequest leaves the
        // length of a 304 alone for the same reason.
        answer.content_length(version->size);
        return answer;
    }
    // Ranges are defined for GET alone; a HEAD is told about the whole file.
    const auto range =
        request.method() == http::verb::get ? header(request, http::field::range) : std::nullopt;
    const RangeAnswer part =
        range ? answerRange(*range, header(request, http::field::if_range), *version)
              : RangeAnswer{};
    const std::string size = std::to_string(version->size);
    if (part.kind == RangeAnswer::Kind::Unsatisfiable) {
        // Started afresh, so the file's ETag, Last-Modified and caching fields do not go out with
        // the error text.
        Answer refused = textAnswer(http::status::range_not_satisfiable, "Range not satisfiable");
        refused.set(http::field::content_range, "bytes */" + size);
        return refused;
    }
    answer.set(http::field::content_type, contentTypeOf(path));
    auto& body = answer.body();
    body.file = std::move(opened);
    body.count = version->size;
    if (part.kind == RangeAnswer::Kind::Part) {
        answer.result(http::status::partial_content);
        answer.set(http::field::content_range, "bytes " + std::to_string(part.first) + "-" +
                                                   std::to_string(part.last) + "/" + size);
        body.first = part.first;
        // Both ends of a part are inclusive: first 100 and last 199 of a 1000 byte file give
        // "bytes 100-199/1000" and a count of 100.
        body.count = part.last - part.first + 1;
    }
    return answer;
}

Answer answerFor(const ServedFolder& folder, const ServerNames& names, const RequestHead& request,
                 const RequestTarget& target, const FileOpener& open) {
    // Exactly one Host, naming this server itself (see isOwnHost); an absolute target's
    // authority stands for it.
    if (request.count(http::field::host) != 1)
        return textAnswer(http::status::bad_request, "Bad request: one Host header is needed");
    // The count above guarantees that the header exists, so the dereference holds. An absolute
    // target still needs its one Host line, though its authority is what gets compared.
    const std::string host =
        target.authority ? *target.authority : std::string(*header(request, http::field::host));
    if (!isOwnHost(host, names))
        return textAnswer(http::status::forbidden, "Forbidden");
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
        Answer answer = textAnswer(http::status::method_not_allowed, "Method not allowed");
        answer.set(http::field::allow, "GET, HEAD");
        return answer;
    }
    // Comes after the host and method checks, so a refused request never causes a look at the
    // disk.
    if (const auto page = contentsPage(folder.root(), target.path)) {
        Answer answer = startAnswer(http::status::found);
        answer.set(http::field::location, *page);
        return answer;
    }
    return fileAnswer(folder, target.path, request, open);
}

} // namespace

Answer answerRequest(const ServedFolder& folder, const ServerNames& names,
                     const RequestHead& request, const std::optional<RequestTarget>& target,
                     std::string* logged, const FileOpener& open) {
    const std::string_view method = view(request.method_string());
    const std::string_view rawTarget = view(request.target());
    // Tested before the target, so an unknown method gets 501 even when its target could not be
    // parsed. Its log line holds the raw target and the version, 11 being written as "1.1".
    if (!isDefinedMethod(method)) {
        if (logged)
            *logged = std::string(method) + " " + std::string(rawTarget) + " HTTP/" +
                      std::to_string(request.version() / 10) + "." +
                      std::to_string(request.version() % 10);
        return refusal(http::status::not_implemented);
    }
    if (logged)
        *logged = std::string(method) + " " + (target ? target->path : std::string(rawTarget));
    if (!target)
        return refusal(http::status::bad_request);
    Answer answer = answerFor(folder, names, request, *target, open);
    // Taken before a HEAD loses its body below, so that HEAD reports the same length as GET would.
    const std::uint64_t length = answer.body().size();
    if (answer.result() != http::status::not_modified)
        answer.content_length(length);
    if (request.method() == http::verb::head)
        answer.body() = {}; // told about the body, never sent it
    // These two statuses end the connection; a 403, 404, 405 or 416 does not by itself.
    if (answer.result() == http::status::bad_request ||
        answer.result() == http::status::service_unavailable)
        answer.keep_alive(false);
    return answer;
}

Answer answerRequest(const ServedFolder& folder, const ServerNames& names,
                     const RequestHead& request, std::string& logged, const FileOpener& open) {
    return answerRequest(folder, names, request, parseRequestTarget(view(request.target())),
                         &logged, open);
}

Answer answerRequest(const ServedFolder& folder, int port, const RequestHead& request,
                     std::string& logged) {
    return answerRequest(folder, ServerNames{port, {}, false}, request, logged);
}

// Without Transfer-Encoding, a missing Content-Length or exactly "0" means no body. With it,
// "chunked" alone is Chunked, "gzip, chunked" is UnknownCoding, and "chunked, gzip" is Unreadable,
// since only a final chunked coding marks where the body ends.
BodyFraming bodyFraming(const RequestHead& request) {
    const auto [first, last] = request.equal_range(http::field::transfer_encoding);
    if (first == last) {
        const auto length = request.find(http::field::content_length);
        return length == request.end() || view(length->value()) == "0" ? BodyFraming::None
                                                                       : BodyFraming::Length;
    }
    // Transfer-Encoding in a request older than HTTP/1.1, or next to a Content-Length, leaves the
    // body's end in doubt, so neither field is chosen over the other.
    if (request.version() < 11 || request.count(http::field::content_length) > 0)
        return BodyFraming::Unreadable;
    // The codings of every Transfer-Encoding line, in order, each without its parameters.
    std::vector<std::string> codings;
    for (auto it = first; it != last; ++it) {
        std::string_view list = view(it->value());
        for (;;) {
            // With no comma left, find gives npos and the minimum becomes the list's size, which
            // marks the last element. Empty elements, as in "chunked,", are skipped.
            const std::size_t comma = std::min(list.find(','), list.size());
            std::string_view coding = list.substr(0, comma);
            coding = trimmed(coding.substr(0, coding.find(';')), " \t");
            if (!coding.empty())
                codings.push_back(lowerAsciiCopy(coding));
            if (comma == list.size())
                break;
            list.remove_prefix(comma + 1);
        }
    }
    if (codings.empty() || codings.back() != "chunked" ||
        std::count(codings.begin(), codings.end(), "chunked") > 1)
        return BodyFraming::Unreadable;
    return codings.size() == 1 ? BodyFraming::Chunked : BodyFraming::UnknownCoding;
}

void Answer::set(http::field name, std::string_view value) {
    const std::string_view text = view(http::to_string(name));
    // The field's number indexes set_, which spares the search for a first setting. Numbers beyond
    // set_ are not tracked, so for them the lines are always searched.
    const auto number = static_cast<std::size_t>(name);
    // A field set twice (rare) has its line taken out first.
    const bool maybeSet = number >= set_.size() || set_[number];
    for (std::size_t at = 0; maybeSet && at < fields_.size();) {
        const std::size_t end = fields_.find("\r\n", at) + 2;
        // The colon must follow directly, or a name that merely begins another one would match
        // that longer field's line.
        if (fields_.compare(at, text.size(), text) == 0 && fields_[at + text.size()] == ':') {
            fields_.erase(at, end - at);
            break;
        }
        at = end;
    }
    fields_.append(text).append(": ").append(value).append("\r\n");
    if (number < set_.size())
        set_[number] = true;
}

void Answer::content_length(std::uint64_t length) {
    // Twenty digits hold the largest 64-bit value. They are filled from the end: 305 puts '5',
    // '0', '3' into places 19, 18 and 17, and the view starts at 17. The do loop makes 0 come out
    // as "0".
    char digits[20];
    std::size_t count = 0;
    do {
        digits[sizeof digits - ++count] = static_cast<char>('0' + length % 10);
        length /= 10;
    } while (length != 0);
    set(http::field::content_length, std::string_view(digits + sizeof digits - count, count));
}

void Answer::writeHead(std::string& text) const {
    const std::string_view reason = view(http::obsolete_reason(status_));
    text.clear();
    text.reserve(16 + reason.size() + fields_.size() + 21);
    char status[4] = {static_cast<char>('0' + result_int() / 100 % 10),
                      static_cast<char>('0' + result_int() / 10 % 10),
                      static_cast<char>('0' + result_int() % 10), ' '};
    text.append("HTTP/1.1 ").append(status, 4).append(reason).append("\r\n").append(fields_);
    if (!keepAlive_)
        text.append("Connection: close\r\n");
    text.append("\r\n");
}

// Sets its own zero length because answerRequest returns refusals directly, before its length
// step; the client can then tell that no body follows.
Answer refusal(http::status status) {
    Answer answer = startAnswer(status);
    answer.content_length(0);
    answer.keep_alive(false);
    return answer;
}

} // namespace halcyra
