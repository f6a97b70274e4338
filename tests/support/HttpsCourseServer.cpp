// A course folder served over https with a certificate the test made, as a school's intranet
// server serves it: prints its port once it listens, serves until its standard input closes.
// usage: halcyra_test_https_server COURSE_FOLDER CERTIFICATE_PEM KEY_PEM
#include "ServedPath.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace asio = boost::asio;
namespace ssl = asio::ssl;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// Answers the requests of one connection, each with the file its path names or 404.
void serve(tcp::socket socket, ssl::context& tls, const std::filesystem::path& root) {
    boost::system::error_code error;
    ssl::stream<tcp::socket> stream(std::move(socket), tls);
    // The one error code steers the whole connection: a failed handshake skips the loop, and a
    // failed read or write ends it.
    stream.handshake(ssl::stream_base::server, error);
    // Kept across requests because a read may take in bytes beyond the current request, and these
    // begin the next one.
    boost::beast::flat_buffer buffer;
    while (!error) {
        http::request<http::empty_body> request;
        http::read(stream, buffer, request, error);
        if (error)
            break;
        http::response<http::string_body> response{http::status::not_found, request.version()};
        const auto target = halcyra::parseRequestTarget(
            std::string_view(request.target().data(), request.target().size()));
        // A target that does not parse and a path that resolves to no file both leave the response
        // at 404 with an empty body.
        if (const auto file =
                target ? halcyra::resolveServedPath(root, target->path) : std::nullopt) {
            std::ifstream in(*file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            response.result(http::status::ok);
            response.set(http::field::content_type, halcyra::contentTypeFor(*file));
            response.body() = bytes.str();
        }
        response.keep_alive(request.keep_alive());
        // Sets Content-Length from the body, so it has to come before the body is cleared for
        // HEAD: a 1000-byte file is then announced as 1000 bytes with none sent.
        response.prepare_payload();
        if (request.method() == http::verb::head)
            response.body().clear();
        http::write(stream, response, error);
        if (!request.keep_alive())
            break;
    }
    stream.shutdown(error);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " COURSE_FOLDER CERTIFICATE_PEM KEY_PEM\n";
        return 2;
    }
    ssl::context tls(ssl::context::tls_server);
    boost::system::error_code error;
    tls.use_certificate_chain_file(argv[2], error);
    // The key is tried only after the certificate loaded, so the message below tells of the first
    // failure.
    if (!error)
        tls.use_private_key_file(argv[3], ssl::context::pem, error);
    if (error) {
        std::cerr << "the certificate or its key cannot be used: " << error.message() << "\n";
        return 1;
    }
    const std::filesystem::path root = argv[1];
    asio::io_context context;
    // Port 0 lets the system choose a free port. The acceptor is already listening once
    // constructed, so a client may connect as soon as it reads the port, which `std::endl` flushes
    // at once.
    tcp::acceptor acceptor(context, {asio::ip::address_v4::loopback(), 0});
    std::cout << acceptor.local_endpoint().port() << std::endl;
    std::thread([] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        std::_Exit(0); // connections still open end with the process
    }).detach();
    // This loop never ends, which keeps `tls` alive for the detached threads that refer to it;
    // each thread gets its own copy of `root`.
    for (;;) {
        tcp::socket socket(context);
        acceptor.accept(socket, error);
        if (!error)
            std::thread(serve, std::move(socket), std::ref(tls), root).detach();
    }
}
