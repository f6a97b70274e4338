#pragma once

#include <QWebEnginePage>

namespace halcyra {

// A course page in the viewer's browser: what its own scripts say to the console goes to the log
// as a note (their errors at the info level, the rest at debug), since the course's scripts are
// the author's to mend, not a fault of the viewer's.
class CoursePage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override;
};

} // namespace halcyra
