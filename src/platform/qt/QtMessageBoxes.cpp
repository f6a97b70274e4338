#include "QtMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace halcyra {
namespace {

struct ButtonSpec {
    QMessageBox::StandardButton qt;
    int answer;
};

std::vector<ButtonSpec> buttonsFor(MessageButtons b) {
    switch (b) {
    case MessageButtons::OkCancel: return {{QMessageBox::Ok, mb::Ok}, {QMessageBox::Cancel, mb::Cancel}};
    case MessageButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
    case MessageButtons::YesNoCancel:
        return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}, {QMessageBox::Cancel, mb::Cancel}};
    case MessageButtons::YesNo: return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}};
    case MessageButtons::RetryCancel: return {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, mb::Cancel}};
    case MessageButtons::Ok: break;
    }
    return {{QMessageBox::Ok, mb::Ok}};
}

QMessageBox::Icon iconFor(MessageIcon i) {
    switch (i) {
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Keeps the box's frame at its corner while the window manager settles it: the frame is known
// only once the box is mapped and decorated, so the place is checked again for a short while.
class KeepInPlace final : public QObject {
public:
    KeepInPlace(QWidget* box, QPoint corner) : QObject(box), box_(box), corner_(corner) {
        connect(&timer_, &QTimer::timeout, this, &KeepInPlace::check);
        timer_.start(kCheckEveryMs);
    }

private:
    void check() {
        if (++checks_ * kCheckEveryMs > kSettleMs)
            timer_.stop();
        const bool frameKnown = box_->frameGeometry() != box_->geometry();
        if (box_->isVisible() && frameKnown && box_->frameGeometry().topLeft() != corner_)
            box_->move(corner_);
    }

    static constexpr int kCheckEveryMs = 50;
    static constexpr int kSettleMs = 1500;
    QWidget* box_;
    QPoint corner_;
    QTimer timer_;
    int checks_ = 0;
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
    QWidget* parent = parent_ ? parent_ : QApplication::activeWindow();
    QMessageBox box(iconFor(s.icon), QString::fromStdString(title), QString::fromStdString(prompt),
                    QMessageBox::NoButton, parent);
    box.setObjectName("messageBox");
    const auto specs = buttonsFor(s.buttons);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        QAbstractButton* button = box.addButton(specs[i].qt);
        if (static_cast<int>(i) == s.defaultButton)
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
    }
    if (s.setForeground)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (reference) {
        // move() places a window's frame; the box's frame is not known before it is shown, so
        // the parent's decoration stands in for it when the box is centred.
        box.adjustSize();
        QSize frame = box.sizeHint();
        if (parent)
            frame += parent->frameGeometry().size() - parent->geometry().size();
        const BoxPosition at = placeBox(*reference, frame.width(), frame.height(), x, y);
        box.move(at.left, at.top);
        new KeepInPlace(&box, QPoint(at.left, at.top));
    }
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& spec : specs)
        if (spec.qt == clicked)
            return spec.answer;
    return answerForDismissal(s.buttons);
}

} // namespace halcyra
