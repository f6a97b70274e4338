#include "QtMessageBoxes.h"

#include <QAbstractButton>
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

} // namespace

int QtMessageBoxes::show(const std::string& prompt, int style, const std::string& title) {
    const MessageBoxStyle s = decodeMessageBoxStyle(style);
    QMessageBox box(iconFor(s.icon), QString::fromStdString(title), QString::fromStdString(prompt),
                    QMessageBox::NoButton, parent_);
    box.setObjectName("messageBox");
    const auto specs = buttonsFor(s.buttons);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        QAbstractButton* button = box.addButton(specs[i].qt);
        if (static_cast<int>(i) == s.defaultButton)
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
    }
    if (s.setForeground)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& spec : specs)
        if (spec.qt == clicked)
            return spec.answer;
    return answerForDismissal(s.buttons);
}

} // namespace halcyra
