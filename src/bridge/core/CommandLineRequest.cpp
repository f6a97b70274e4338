/*
 * Sorts a command line into one kind of request and builds the path or text that goes with it. The
 * tests run from the empty line through prefixes to endings, and the first match wins, so
 * "/PRAC=a.cir" is a practice test and not a circuit. What matches nothing is passed on unchanged
 * as a Ladderon request.
 */
#include "CommandLineRequest.h"

#include "PlatformNames.h"

namespace halcyra {
namespace {

bool beginsWith(const std::string& line, const std::string& literal) {
    return line.compare(0, literal.size(), literal) == 0 && line.size() >= literal.size();
}

bool endsWith4(const std::string& line, const std::string& literal) {
    // Here compare would get a start position that wrapped below zero and throw.
    if (line.size() < 4)
        return line == literal;
    return line.compare(line.size() - 4, 4, literal) == 0;
}

std::string trimmedSpaces(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A practice test's name may not lead out of the program folder.
bool safeTestName(const std::string& name) {
    // Refuses separators, "..", and an embedded zero, which would end the path early when it is
    // read as a C string.
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

Request classifyCommandLine(const std::string& line, const DispatchFolders& folders) {
    if (line.empty())
        return {RequestKind::BringToFront, {}, std::nullopt};
    if (beginsWith(line, "/POPJPG="))
        return {RequestKind::Popup, {}, std::nullopt};
    if (beginsWith(line, "/PRAC=")) {
        // Skips the 6 characters of "/PRAC=": "/PRAC= 3 " gives the name "3" and the program base
        // name "ch3test".
        const std::string name = trimmedSpaces(line.substr(6));
        std::string program;
        if (safeTestName(name))
            program = pathIn(folders.programDir, {executableName("ch" + name + "test")});
        return {RequestKind::PracticeTest, program, std::nullopt};
    }
    if (endsWith4(line, ".cir") || endsWith4(line, ".prb"))
        return {RequestKind::Voxhall,
                pathIn(folders.appDataDir, {"Orvenco", "Voxhall", "KEV_CIRS", line}), 2};
    if (endsWith4(line, ".ckt") || line == "zr0000") {
        // Stays empty for "zr0000", so that request changes the name channel but not AmplisPrev.
        std::optional<std::uint8_t> code;
        if (line != "zr0000")
            code = 3;
        return {RequestKind::Ampliscope,
                pathIn(folders.appDataDir, {"Orvenco", "Ampliscope", "ZR_CKTS", line}), code};
    }
    return {RequestKind::Ladderon, line, std::nullopt};
}

} // namespace halcyra
