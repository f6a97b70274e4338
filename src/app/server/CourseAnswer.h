#pragma once

#include "ServedFile.h"

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/optional.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace halcyra {

// The body of an answer: a short text, or bytes of a file opened before the answer was decided,
// read a piece at a time as the client takes them, so that a large file is never held whole. The
// first piece leaves with the head in one write.
struct AnswerBody {
    static constexpr std::size_t kPiece = 128 * 1024;

    struct value_type {
        std::string text;
        ServedFile file; // when open, bytes first .. first + count - 1 of it are the body
        std::uint64_t first = 0;
        std::uint64_t count = 0;
    };

    static std::uint64_t size(const value_type& body) {
        return body.file.isOpen() ? body.count : body.text.size();
    }

    class writer {
    public:
        using const_buffers_type = boost::asio::const_buffer;

        template <bool isRequest, class Fields>
        writer(boost::beast::http::header<isRequest, Fields>&, value_type& body) : body_(body) {}

        void init(boost::beast::error_code& error) { error = {}; }
        boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& error);

    private:
        value_type& body_;
        std::uint64_t sent_ = 0;
        std::unique_ptr<char[]> piece_;
    };
};

using Answer = boost::beast::http::response<AnswerBody>;
using RequestHead = boost::beast::http::request_header<>;

// The course server's answer to one request for a file below `root` (canonical), served at `port`:
// the Host and method rules, the contents page, then the file with its validators and range
// (FileAnswer, ServedPath). A file that may not be read is 403, one that is not there 404, both
// decided before anything is sent. `logged` receives the request as a log line names it.
Answer answerRequest(const ServedFolder& folder, int port, const RequestHead& request,
                     std::string& logged);

// The answer to a request that cannot be taken further (400, 408, 431, 501): it closes the
// connection.
Answer refusal(boost::beast::http::status status);

} // namespace halcyra
