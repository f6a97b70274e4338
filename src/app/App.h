#pragma once

#include <memory>
#include <string>

namespace halcyra {

struct CourseSetting;

// One run of the program in whichever role start-up decides.
class App {
public:
    explicit App(std::string commandLine);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    int run();

private:
    struct Parts;
    // The course address: the setting's address, or that of the local server started for its
    // folder.
    std::string courseAddress(const CourseSetting& course);
    std::string commandLine_;
    std::unique_ptr<Parts> parts_;
};

} // namespace halcyra
