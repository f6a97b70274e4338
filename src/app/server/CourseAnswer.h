#pragma once

#include "ServedFile.h"
#include "ServedPath.h"

#include <boost/beast/http/field.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/status.hpp>

#include <bitset>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace halcyra {

// The body of an answer: a short text, or bytes of a file opened before the answer was decided,
// sent from the file as the client takes them (never read whole into memory).
struct AnswerBody {
    std::string text;
    std::shared_ptr<ServedFile> file; // when set, bytes first .. first + count - 1 of it
    std::uint64_t first = 0;
    std::uint64_t count = 0;

    std::uint64_t size() const { return file ? count : text.size(); }
};

// An answer as it is sent: its status, its header fields as the lines of its head, whether its
// connection is kept after it (HTTP/1.1's way: "Connection: close" when not), and its body. The
// lines are written as the fields are set, so that making the head costs no more than copying it.
class Answer {
public:
    explicit Answer(boost::beast::http::status status) : status_(status) { fields_.reserve(320); }

    boost::beast::http::status result() const { return status_; }
    void result(boost::beast::http::status status) { status_ = status; }
    unsigned result_int() const { return static_cast<unsigned>(status_); }
    // Sets a field, in place of one of the same name.
    void set(boost::beast::http::field name, std::string_view value);
    void content_length(std::uint64_t length);
    bool keep_alive() const { return keepAlive_; }
    void keep_alive(bool keep) { keepAlive_ = keep; }
    AnswerBody& body() { return body_; }
    const AnswerBody& body() const { return body_; }
    // Writes the head as it is sent (the status line, the fields and the empty line) in place of
    // what `head` held, in its room.
    void writeHead(std::string& head) const;

private:
    boost::beast::http::status status_;
    std::string fields_;   // "Name: value\r\n" for each
    std::bitset<512> set_; // the fields in fields_, by their number
    bool keepAlive_ = true;
    AnswerBody body_;
};

using RequestHead = boost::beast::http::request_header<>;

// Opens the file a request's decoded path names (ServedFolder::open, or a file kept open), and may
// give its size and time as they were just looked at (otherwise they are looked at after).
using FileOpener = std::function<std::error_code(
    const std::string& decodedPath, std::shared_ptr<ServedFile>&, std::optional<FileVersion>&)>;

// The course server's answer to one request for a file below the folder, served under `names`:
// the Host and method rules, the contents page, then the file with its validators and range
// (FileAnswer, ServedPath). A file that may not be read is 403, one that is not there 404, one that
// cannot be opened for want of file descriptors 503 (the connection closes after it), all decided
// before anything is sent. `open`, when given, opens the file in place of the folder. `logged`
// receives the request as a log line names it.
Answer answerRequest(const ServedFolder& folder, const ServerNames& names,
                     const RequestHead& request, std::string& logged, const FileOpener& open = {});
// The same for the request's target already taken apart (parseRequestTarget), the log line made
// only when `logged` is given.
Answer answerRequest(const ServedFolder& folder, const ServerNames& names,
                     const RequestHead& request, const std::optional<RequestTarget>& target,
                     std::string* logged, const FileOpener& open = {});
Answer answerRequest(const ServedFolder& folder, int port, const RequestHead& request,
                     std::string& logged);

// How a request says its body is framed. A request the server cannot tell the end of (a transfer
// coding other than chunked last, chunked twice, a length beside a coding, a coding in HTTP/1.0)
// is refused with 400, one in a coding the server does not know (anything before chunked) with
// 501: either way its connection closes, so that the bytes of its body are never taken for the
// next request.
enum class BodyFraming { None, Length, Chunked, Unreadable, UnknownCoding };
BodyFraming bodyFraming(const RequestHead& request);

// The answer to a request that cannot be taken further (400, 408, 431, 501, 505): it closes the
// connection.
Answer refusal(boost::beast::http::status status);

} // namespace halcyra
