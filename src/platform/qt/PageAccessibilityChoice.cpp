/*
 * Settles at start whether the web engine's pages get their accessibility. One blocking question
 * to the session bus gives a status, or none when the bus fails to answer; that and the
 * environment decide, and the result reaches the engine through an environment variable of this
 * process.
 */
#include "PageAccessibilityChoice.h"

#include "PageAccessibility.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <QVariantMap>

namespace halcyra {
namespace {

Q_LOGGING_CATEGORY(lcAccessibility, "halcyra.accessibility", QtInfoMsg)

// The launcher of the accessibility bus answers on the session bus. It is never started for the
// question: where it does not run, no assistive technology does.
std::optional<AccessibilityStatus> askAccessibilityBus() {
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return std::nullopt;
    QDBusMessage ask = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                      "org.freedesktop.DBus.Properties", "GetAll");
    ask << QStringLiteral("org.a11y.Status");
    ask.setAutoStartService(false);
    constexpr int kAnswerWithinMs = 1000;
    // Blocks without turning the event loop, for a second at most; a timeout comes back as an
    // error message, so it ends as no status.
    const QDBusMessage answer = session.call(ask, QDBus::Block, kAnswerWithinMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return std::nullopt;
    // A property absent from the map reads as false.
    const QVariantMap properties = qdbus_cast<QVariantMap>(answer.arguments().constFirst());
    return AccessibilityStatus{.screenReaderEnabled =
                                   properties.value("ScreenReaderEnabled").toBool(),
                               .isEnabled = properties.value("IsEnabled").toBool()};
}

} // namespace

bool choosePageAccessibilityForThisProcess() {
    const SystemEnvironment environment;
    const std::optional<AccessibilityStatus> bus = askAccessibilityBus();
    if (!assistiveTechnologyRuns(environment, bus))
        return false;
    // Without flags the variable stays as it was, and the answer is still true.
    if (const auto flags = webEngineFlagsFor(environment, bus)) {
        // Replaces the variable's whole value; child processes started later inherit it.
        qputenv(kWebEngineFlagsVariable, QByteArray::fromStdString(*flags));
        qCInfo(lcAccessibility) << "assistive technology runs: the pages are made accessible";
    }
    return true;
}

} // namespace halcyra
