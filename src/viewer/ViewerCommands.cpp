// The toolbar, the keys, the help overlay and the quit question of the viewer.

#include "ViewerWindow.h"

#include "FileThere.h"
#include "FrameWidgets.h"
#include "HistoryLog.h"
#include "PagePrinter.h"
#include "Playback.h"
#include "PositionedMsgBox.h"
#include "HistoryWindow.h"
#include "IndexWindow.h"
#include "SearchWindow.h"
#include "StartStyleWatch.h"
#include "WaitOneSecond.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWebEngineView>
#include <cstdio>

namespace halcyra {
void ViewerWindow::connectCommands() {
    const auto navigateTo = [this](std::string ViewerWindow::*link) {
        return [this, link] {
            picHelp_->hide();
            navigate(this->*link);
        };
    };
    connect(buttons_[0], &QPushButton::clicked, this, &ViewerWindow::cmdContClick);
    // Print leaves the help overlay as it is: the overlay decides what prints.
    connect(buttons_[1], &QPushButton::clicked, this, [this] { printer_->cmdPrint(picHelp_, this); });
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
    if (auto process = deps_.starter.start(deps_.calculator, {}, WindowStyle::MaximizedWithFocus))
        styleWhenShown(deps_.activator, *process, WindowStyle::MaximizedWithFocus, this);
}

void ViewerWindow::cmdHelpClick() { toggleOverlay(picHelp_); }

bool ViewerWindow::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    picHelp_->hide();
    if (modifiers & Qt::AltModifier) {
        if (key == vk::Q) {
            ConfirmQuit();
            key = 0;
        } else if (key == vk::Comma) {
            buttons_[4]->click();
            key = 0;
        } else if (key == vk::FullStop) {
            buttons_[5]->click();
            key = 0;
        }
    }
    if (key == vk::Escape) {
        playback_->StopMedia();
    } else if (key == vk::PageUp) {
        buttons_[4]->click();
        key = 0;
    } else if (key == vk::PageDown) {
        buttons_[5]->click();
        key = 0;
    }
    return key == 0;
}

bool ViewerWindow::KeyPress(int character) {
    if (character != vk::Escape)
        return false;
    picHelp_->hide();
    return true;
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
