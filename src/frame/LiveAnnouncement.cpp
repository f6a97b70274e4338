/*
 * Speaks a short text to a screen reader through a one-pixel child widget that is shown anew for
 * each text. sayIn finds or creates the window's announcement, stores the text in pending_ and
 * either starts wait_ or calls sayNow at once. sayNow shows the widget under that text and starts
 * gone_, which hides it a second later.
 */
#include "LiveAnnouncement.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace halcyra {
namespace {

constexpr const char* kObjectName = "liveAnnouncement";

// What a screen reader meets: a notification, named by what it says.
class AnnouncementAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? widget()->accessibleName() : QString();
    }
};

// Qt passes the class name with its namespace, so the comparison needs the full name. Null leaves
// an object of another class to the other factories.
QAccessibleInterface* announcementInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("halcyra::LiveAnnouncement") && object->isWidgetType())
        return new AnnouncementAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

LiveAnnouncement::LiveAnnouncement(QWidget* window) : QWidget(window) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(announcementInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(kObjectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
    wait_.setSingleShot(true);
    connect(&wait_, &QTimer::timeout, this, &LiveAnnouncement::sayNow);
    constexpr int kShownMs = 1000;
    gone_.setSingleShot(true);
    gone_.setInterval(kShownMs);
    connect(&gone_, &QTimer::timeout, this, &QWidget::hide);
}

void LiveAnnouncement::sayIn(QWidget* window, const QString& text, int afterMs) {
    if (!QAccessible::isActive() || text.trimmed().isEmpty())
        return;
    auto* announcement =
        window->findChild<LiveAnnouncement*>(kObjectName, Qt::FindDirectChildrenOnly);
    if (!announcement)
        announcement = new LiveAnnouncement(window);
    announcement->pending_ = text.simplified();
    if (afterMs > 0)
        announcement->wait_.start(afterMs);
    else
        announcement->sayNow();
}

// Appearing is what the screen reader speaks: it appears again for every text, the same text too.
void LiveAnnouncement::sayNow() {
    // An immediate text can arrive while an earlier delay still runs; without the stop, the timer
    // would fire later and say the new text a second time.
    wait_.stop();
    // Showing a widget that is still visible from the last text would do nothing, so it is hidden
    // first.
    hide();
    setAccessibleName(pending_);
    lower();
    show();
    gone_.start();
}

} // namespace halcyra
