#include "QtMessageBoxes.h"

#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <vector>

namespace halcyra {
namespace {

struct ButtonSpec {
    QMessageBox::StandardButton qt;
    int answer;
};

std::vector<ButtonSpec> buttonsFor(MessageButtons b) {
    switch (b) {
    case MessageButtons::OkCancel:
        return {{QMessageBox::Ok, mb::Ok}, {QMessageBox::Cancel, mb::Cancel}};
    case MessageButtons::YesNo:
        return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}};
    case MessageButtons::Ok:
        break;
    }
    return {{QMessageBox::Ok, mb::Ok}};
}

QMessageBox::Icon iconFor(MessageIcon i) {
    switch (i) {
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Once the window manager has framed the box, its frame goes on the corner asked for: the box's
// decoration, known only then, may differ from its parent's that stood in for it (a maximised
// parent gives up borders that a box keeps). The frame's arrival sends no event, so the box is
// looked at for a while after it shows; one correction at most.
class FrameCornerKeeper final : public QObject {
public:
    FrameCornerKeeper(QWidget& box, QPoint corner) : box_(box), corner_(corner) {
        box.installEventFilter(this);
        timer_.setInterval(kLookMs);
        connect(&timer_, &QTimer::timeout, this, &FrameCornerKeeper::look);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && looks_ < kLooks)
            timer_.start();
        return false;
    }

private:
    static constexpr int kLookMs = 25;
    static constexpr int kLooks = 40;

    void look() {
        const WindowPlacement frame = placementOf(box_);
        if (frame.framed) {
            if (frame.corner() != corner_)
                box_.setGeometry(
                    QRect(corner_ + QPoint(frame.decoration.left(), frame.decoration.top()),
                          box_.size()));
            looks_ = kLooks;
        }
        if (++looks_ >= kLooks)
            timer_.stop();
    }

    QWidget& box_;
    QPoint corner_;
    QTimer timer_;
    int looks_ = 0;
};

} // namespace

int QtMessageBoxes::show(const std::string& prompt, int style, const std::string& title) {
    return run(prompt, style, title, nullptr, {}, {});
}

int QtMessageBoxes::showPlaced(const std::string& prompt, int style, const std::string& title,
                               const ScreenRect& reference, BoxAxis x, BoxAxis y) {
    return run(prompt, style, title, &reference, x, y);
}

int QtMessageBoxes::run(const std::string& prompt, int style, const std::string& title,
                        const ScreenRect* reference, BoxAxis x, BoxAxis y) {
    const MessageBoxStyle s = decodeMessageBoxStyle(style);
    std::optional<FrameCornerKeeper> cornerKeeper;
    QWidget* parent = parent_ ? parent_ : QApplication::activeWindow();
    QMessageBox box(iconFor(s.icon), QString::fromStdString(title), QString::fromStdString(prompt),
                    QMessageBox::NoButton, parent);
    box.setObjectName("messageBox");
    const auto specs = buttonsFor(s.buttons);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        QAbstractButton* button = box.addButton(specs[i].qt);
        if (i == 0)
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
    }
    // A title and a close box, never the minimise and maximise buttons a window has (adding one
    // flag to the box's own would bring back the defaults of a window, those buttons included).
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (s.setForeground)
        flags |= Qt::WindowStaysOnTopHint;
    box.setWindowFlags(flags);
    if (reference) {
        // The box's own decoration is not known before it is shown; the parent's stands in for
        // it (the same window manager draws both), and the keeper puts the box right once the
        // window manager has framed it.
        box.adjustSize();
        const QMargins frame = parent ? placementOf(*parent).decoration : QMargins();
        const QSize inside = box.sizeHint();
        const BoxPosition at = placeBox(*reference, inside.width() + frame.left() + frame.right(),
                                        inside.height() + frame.top() + frame.bottom(), x, y);
        box.setGeometry(QRect(QPoint(at.left + frame.left(), at.top + frame.top()), inside));
        cornerKeeper.emplace(box, QPoint(at.left, at.top));
    }
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& choice : specs)
        if (choice.qt == clicked)
            return choice.answer;
    return answerForDismissal(s.buttons);
}

} // namespace halcyra
