#include "CourseServer.h"

#include "ServedPath.h"

#include <fstream>
#include <httplib.h>
#include <thread>

namespace halcyra {

struct CourseServer::Impl {
    std::filesystem::path root;
    httplib::Server server;
    std::thread thread;
    int port = -1;
};

namespace {

void serveFile(const std::filesystem::path& root, const httplib::Request& req,
               httplib::Response& res) {
    auto file = resolveServedPath(root, req.path);
    if (!file) {
        res.status = 404;
        res.set_content("Not found", "text/plain");
        return;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(*file, ec);
    if (ec) {
        res.status = 404;
        return;
    }
    auto stream = std::make_shared<std::ifstream>(*file, std::ios::binary);
    res.set_header("Cache-Control", "no-cache");
    res.set_content_provider(
        static_cast<std::size_t>(size), contentTypeFor(*file),
        [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            char buffer[64 * 1024];
            stream->clear();
            stream->seekg(static_cast<std::streamoff>(offset));
            std::size_t left = length;
            while (left > 0 && *stream) {
                stream->read(buffer, static_cast<std::streamsize>(std::min(left, sizeof buffer)));
                auto got = static_cast<std::size_t>(stream->gcount());
                if (got == 0 || !sink.write(buffer, got))
                    return false;
                left -= got;
            }
            return left == 0;
        });
}

} // namespace

CourseServer::CourseServer(std::string folder) : impl_(std::make_unique<Impl>()) {
    impl_->root = std::move(folder);
}

CourseServer::~CourseServer() {
    stop();
}

bool CourseServer::start(int port) {
    if (impl_->port > 0)
        return true;
    auto& server = impl_->server;
    const auto root = impl_->root;
    // Requests are answered only when they name this server itself (see isOwnHost); the port is
    // known once bound, before the first request is read.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (isOwnHost(req.get_header_value("Host"), impl_->port))
            return httplib::Server::HandlerResponse::Unhandled;
        res.status = 403;
        res.set_content("Forbidden", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Get(".*", [root](const httplib::Request& req, httplib::Response& res) {
        serveFile(root, req, res);
    });
    auto refuse = [](const httplib::Request&, httplib::Response& res) {
        res.status = 405;
        res.set_header("Allow", "GET, HEAD");
    };
    server.Post(".*", refuse);
    server.Put(".*", refuse);
    server.Patch(".*", refuse);
    server.Delete(".*", refuse);
    server.Options(".*", refuse);
    if (port > 0)
        impl_->port = server.bind_to_port("127.0.0.1", port) ? port : -1;
    else
        impl_->port = server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0)
        return false;
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    return true;
}

void CourseServer::stop() {
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

int CourseServer::port() const {
    return impl_->port;
}

std::string CourseServer::courseAddress() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/zr_cbt/zr/";
}

} // namespace halcyra
