#pragma once

#include <QUrl>
#include <functional>
#include <string>

class QWebEngineView;

namespace halcyra {

// A link "halcyra-run:" + command line, followed on a page of the course itself, starts a second
// copy of the program with that command line (a picture, a practice test, an exercise); from a
// page of anywhere else it is refused. The page stays as it is either way.
inline constexpr const char* kCourseRequestScheme = "halcyra-run";

// Makes the scheme known to the web engine; before the application object is made.
void registerCourseRequestScheme();

// Takes the requests of the pages shown in `web`, from the origin of `courseAddress` only.
void handleCourseRequests(QWebEngineView* web, const std::string& courseAddress,
                          std::function<void(const std::string& commandLine)> run);

// The command line a "halcyra-run:" address carries, percent-decoded.
std::string commandLineOf(const QUrl& url);

} // namespace halcyra
