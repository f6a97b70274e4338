#include "QtMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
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
    case MessageButtons::OkCancel:
        return {{QMessageBox::Ok, mb::Ok}, {QMessageBox::Cancel, mb::Cancel}};
    case MessageButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
    case MessageButtons::YesNoCancel:
        return {{QMessageBox::Yes, mb::Yes},
                {QMessageBox::No, mb::No},
                {QMessageBox::Cancel, mb::Cancel}};
    case MessageButtons::YesNo:
        return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}};
    case MessageButtons::RetryCancel:
        return {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, mb::Cancel}};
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
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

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
        // The box's own decoration is not known before it is shown; the parent's stands in for
        // it (the same window manager draws both). The inside of the box is placed so that its
        // frame lands on the corner.
        box.adjustSize();
        QMargins frame;
        if (parent)
            frame = QMargins(parent->geometry().left() - parent->frameGeometry().left(),
                             parent->geometry().top() - parent->frameGeometry().top(),
                             parent->frameGeometry().right() - parent->geometry().right(),
                             parent->frameGeometry().bottom() - parent->geometry().bottom());
        const QSize inside = box.sizeHint();
        const BoxPosition at = placeBox(*reference, inside.width() + frame.left() + frame.right(),
                                        inside.height() + frame.top() + frame.bottom(), x, y);
        box.setGeometry(QRect(QPoint(at.left + frame.left(), at.top + frame.top()), inside));
    }
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& choice : specs)
        if (choice.qt == clicked)
            return choice.answer;
    return answerForDismissal(s.buttons);
}

} // namespace halcyra
