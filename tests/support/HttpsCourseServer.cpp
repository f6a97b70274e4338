// A course folder served over https with a certificate the test made, as a school's intranet
// server serves it: prints its port once it listens, serves until its standard input closes.
// usage: halcyra_test_https_server COURSE_FOLDER CERTIFICATE_PEM KEY_PEM
#include <httplib.h>

#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " COURSE_FOLDER CERTIFICATE_PEM KEY_PEM\n";
        return 2;
    }
    httplib::SSLServer server(argv[2], argv[3]);
    if (!server.is_valid()) {
        std::cerr << "the certificate or its key cannot be used\n";
        return 1;
    }
    server.set_file_extension_and_mimetype_mapping("zr", "text/html");
    server.set_mount_point("/", argv[1]);
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port < 0)
        return 1;
    std::cout << port << std::endl;
    std::thread stopper([&server] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        server.stop();
    });
    server.listen_after_bind();
    stopper.join();
    return 0;
}
