// The toolbar, the keys, the help overlay and the quit question of the viewer.

#include "ViewerWindow.h"

#include "FileThere.h"
#include "HistoryLog.h"
#include "Playback.h"
#include "PositionedMsgBox.h"
#include "HistoryWindow.h"
#include "IndexWindow.h"
#include "SearchWindow.h"
#include "WaitOneSecond.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWebEngineView>
#include <cstdio>

namespace halcyra {
namespace {

// The key codes the key handling works with, from Qt's keys.
constexpr int kEscape = 27, kPageUp = 33, kPageDown = 34, kQ = 81, kComma = 188, kFullStop = 190;

int virtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Escape: return kEscape;
    case Qt::Key_PageUp: return kPageUp;
    case Qt::Key_PageDown: return kPageDown;
    case Qt::Key_Comma: return kComma;
    case Qt::Key_Period: return kFullStop;
    default: return (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) ? qtKey : -1;
    }
}

} // namespace

void ViewerWindow::connectCommands() {
    const auto navigateTo = [this](std::string ViewerWindow::*link) {
        return [this, link] {
            picHelp_->hide();
            navigate(this->*link);
        };
    };
    connect(buttons_[0], &QPushButton::clicked, this, &ViewerWindow::cmdContClick);
    connect(buttons_[2], &QPushButton::clicked, this,
            [this] { switchToSecondary(*frmSearch_, "search.zr"); });
    connect(buttons_[3], &QPushButton::clicked, this, &ViewerWindow::cmdBackClick);
    connect(buttons_[4], &QPushButton::clicked, this, navigateTo(&ViewerWindow::PrevLink_));
    connect(buttons_[5], &QPushButton::clicked, this, navigateTo(&ViewerWindow::NextLink_));
    connect(buttons_[6], &QPushButton::clicked, this,
            [this] { switchToSecondary(*frmHist_, "hist.zr"); });
    connect(buttons_[7], &QPushButton::clicked, this, &ViewerWindow::cmdCalcClick);
    connect(buttons_[8], &QPushButton::clicked, this, &ViewerWindow::cmdHelpClick);
    connect(buttons_[9], &QPushButton::clicked, this, navigateTo(&ViewerWindow::SecnLink_));
    picHelp_->installEventFilter(this);
}

void ViewerWindow::cmdContClick() {
    picHelp_->hide();
    // This command knows the pages of the letters a to g only; the classes 8 to 11 use a.
    const char letter = (ScreenSize_ >= 2 && ScreenSize_ <= 7) ? static_cast<char>('a' + ScreenSize_ - 1) : 'a';
    const std::string contents = std::string("zr") + letter + ".zr";
    if (CurPage_ != contents)
        navigate(deps_.fileLocn + contents);
    else
        navigate(deps_.fileLocn + "zrcr" + letter + ".zr");
}

void ViewerWindow::switchToSecondary(SecondaryWindow& window, const char* page) {
    picHelp_->hide();
    window.setWindowState(windowState());
    WaitOneSecond();
    if (window.windowState() == Qt::WindowNoState)
        window.move(pos());
    navigate(deps_.fileLocn + page);
}

void ViewerWindow::cmdBackClick() {
    picHelp_->hide();
    BackPressed_ = true;
    web_->back();
}

void ViewerWindow::cmdCalcClick() {
    picHelp_->hide();
    deps_.starter.start(deps_.calculator, {}, WindowStyle::MaximizedWithFocus);
}

void ViewerWindow::cmdHelpClick() {
    if (picHelp_->isVisible()) {
        picHelp_->hide();
    } else {
        picHelp_->show();
        picHelp_->raise();
    }
}

bool ViewerWindow::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    picHelp_->hide();
    if (modifiers & Qt::AltModifier) {
        if (key == kQ) {
            ConfirmQuit();
            key = 0;
        } else if (key == kComma) {
            buttons_[4]->click();
            key = 0;
        } else if (key == kFullStop) {
            buttons_[5]->click();
            key = 0;
        }
    }
    if (key == kEscape) {
        playback_->StopMedia();
    } else if (key == kPageUp) {
        buttons_[4]->click();
        key = 0;
    } else if (key == kPageDown) {
        buttons_[5]->click();
        key = 0;
    }
    return key == 0;
}

bool ViewerWindow::KeyPress(int character) {
    if (character != kEscape)
        return false;
    picHelp_->hide();
    return true;
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picHelp_ && event->type() == QEvent::MouseButtonRelease) {
        picHelp_->hide();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key goes first to the focus widget (or to the window when nothing in it has the focus)
    // and may then travel up to the parents; it is handled on its first delivery only.
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    const bool firstDelivery = focus ? widget == focus : widget == this;
    if (!widget || widget->window() != this || !firstDelivery)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int character = keyEvent->text().isEmpty() ? 0 : keyEvent->text().at(0).unicode();
    if (KeyDown(virtualKeyOf(keyEvent->key()), keyEvent->modifiers()))
        return true;
    return KeyPress(character);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    if (FromWithfile_ || deps_.startedWithCommandLine) {
        event->accept();
        return;
    }
    ConfirmQuit();
    event->ignore();
}

void ViewerWindow::ConfirmQuit() {
    if (PositionedMsgBox(deps_.boxes, "Do you want to quit?", mb::YesNo | mb::Question | mb::SetForeground,
                         "Quit Halcyra?", this, false, BoxAxis::at(100), BoxAxis::at(80)) == mb::No)
        return;
    const std::string log = deps_.billDir + kHistoryFileName;
    if (FileThere(log))
        std::remove(log.c_str());
    EndZR();
}

bool ViewerWindow::FileThere(const std::string& path) {
    return halcyra::FileThere(path, deps_.boxes, [this] { EndZR(); });
}

} // namespace halcyra
