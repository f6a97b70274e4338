/*
 * Sends the console messages of course pages to a log category of their own, which can be filtered
 * separately.
 */
#include "CoursePage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPageScript, "halcyra.viewer.pagescript")

namespace halcyra {

void CoursePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                          const QString& message, int line, const QString& source) {
    // Warnings go to debug too, as only ErrorMessageLevel is singled out.
    if (level == ErrorMessageLevel)
        qCInfo(lcPageScript).noquote() << source + ":" + QString::number(line) << message;
    else
        qCDebug(lcPageScript).noquote() << source + ":" + QString::number(line) << message;
}

} // namespace halcyra
