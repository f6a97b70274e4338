#pragma once

#include <memory>
#include <string>

namespace halcyra {

struct CourseSetting;

// One run of the program in whichever role start-up decides.
class App {
public:
    // `logFile`: where the program's log is kept, named on the pages that explain a problem.
    App(std::string commandLine, std::string logFile);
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
    std::string logFile_;
    std::unique_ptr<Parts> parts_;
};

} // namespace halcyra
