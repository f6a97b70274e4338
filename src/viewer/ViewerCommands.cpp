// The toolbar, the keys, the help overlay and the quit question of the viewer.

#include "ViewerWindow.h"

#include "ContinueBar.h"
#include "CourseWindowSteps.h"
#include "FrameKeys.h"
#include "HelpOverlay.h"
#include "LoadWatch.h"
#include "MediaPlayback.h"
#include "NextPage.h"
#include "PageNotes.h"
#include "ScreenClass.h"
#include "SearchedWords.h"

#include <QCloseEvent>
#include <QLoggingCategory>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

Q_DECLARE_LOGGING_CATEGORY(lcPageLoad)
Q_LOGGING_CATEGORY(lcCommands, "halcyra.viewer.commands")

namespace halcyra {

void ViewerWindow::connectToolbar() {
    using P = ToolbarPosition;
    // After every command the page has the keys again, also when the button was pressed from the
    // keyboard (reached with Tab): Space and the arrows scroll the page, never press the button
    // again.
    const auto command = [this](P position, std::function<void()> action) {
        toolbar_->onClick(position, this, [this, action = std::move(action)] {
            action();
            focusPage();
        });
    };
    const auto go = [this](PageLink link) { return [this, link] { followLink(link); }; };
    command(P::Contents, [this] { showContents(); });
    // Print leaves the help overlay as it is: the overlay decides what prints.
    command(P::Print, [this] { print(helpOverlay_, this); });
    command(P::OtherWindow, [this] {
        helpOverlay_->hide();
        emit windowAsked(WindowKind::Search);
    });
    command(P::Back, [this] { goBackStepping(); });
    command(P::Previous, go(PageLink::Previous));
    command(P::Next, go(PageLink::Next));
    command(P::History, [this] {
        helpOverlay_->hide();
        emit windowAsked(WindowKind::History);
    });
    command(P::Calc, [this] {
        helpOverlay_->hide();
        startCalculator(deps_.services, this);
    });
    command(P::Help, [this] { helpOverlay_->toggle(); });
    command(P::Section, go(PageLink::Section));
}

// Section, << and >> follow the page on show's links. While the next page is on its way its links
// are not known, and following the page on show's again would ask a second time for the page
// already asked for, or load the page on show again once it has arrived: a press then is dropped
// (a key held down turns a page each time one has arrived). Over the explanation of a page that
// did not come, they lead away from it also while its "Try again" is on its way: the server may
// not answer that either. Once the page has arrived, while its links are read, the command waits
// for them rather than follow the page before's.
void ViewerWindow::followLink(PageLink link) {
    helpOverlay_->hide();
    if (pageOnItsWay() && !problemOnShow_) {
        qCDebug(lcCommands) << "a page is on its way: the press is dropped";
        return;
    }
    // No target yet (the course's first page did not come) opens nothing.
    auto address = links_.follow(link);
    if (!address)
        return;
    const QUrl target(QString::fromStdString(*address));
    if (link == PageLink::Next && nextPage_->readyFor(target))
        turnToPreparedPage(target);
    else
        navigate(*address);
}

bool ViewerWindow::pageOnItsWay() const {
    return navigationPending_ || browser_->page()->isLoading();
}

// Contents: the contents page, or on the contents page its alternative page. This command knows
// the pages of the letters a to g only; the classes 8 to 11 use a.
void ViewerWindow::showContents() {
    helpOverlay_->hide();
    const char letter = screenClass_ <= 7 ? classLetter(screenClass_).value_or('a') : 'a';
    const std::string contents = std::string("zr") + letter + ".zr";
    if (currentPage_ != contents)
        navigate(deps_.courseAddress + contents);
    else
        navigate(deps_.courseAddress + "zrcr" + letter + ".zr");
}

// The viewer's own Back marks the load, so that a start page reached backwards is stepped over.
// From the page of all notes it leads back to the page the trainee was on, no new visit.
void ViewerWindow::goBackStepping() {
    helpOverlay_->hide();
    if (notes_->listOnShow()) {
        returnToPageBefore();
        return;
    }
    links_.setStartedByBack(true);
    goBack();
}

// Every key, whichever control has the focus; true swallows it.
bool ViewerWindow::handleKey(int key, Qt::KeyboardModifiers modifiers, int character) {
    helpOverlay_->hide();
    // Alt+R: the offer to continue with the page seen last, taken.
    if (key == 'R' && (modifiers & Qt::AltModifier) && continueBar_->offered()) {
        continueReading();
        return true;
    }
    if (toolbar_->takeAltKey(key, modifiers & Qt::AltModifier, [this] { confirmQuit(); }))
        return true;
    if (key == vk::PageUp || key == vk::PageDown) {
        toolbar_->press(key == vk::PageUp ? ToolbarPosition::Previous : ToolbarPosition::Next);
        return true;
    }
    if (key == vk::F5) {
        reloadAnew();
        return true;
    }
    // Escape stops the media and the page on its way, and goes on to the character handling,
    // which swallows it.
    if (key == vk::Escape) {
        stopMedia();
        stopLoading();
        if (wordsOnShow_) {
            wordsOnShow_ = false;
            clearSearchedWords(browser_->page());
        }
    }
    return character == vk::Escape;
}

// The page on its way is given up once the trainee sees it loading: the page on show stays. Before
// any course page, or over an explanation, the explanation says that it was stopped, with its way
// to try again. A load too short to be seen is left alone: among them the way back from a video's
// or narration's trigger page, which Escape, closing the video, must not leave on show.
void ViewerWindow::stopLoading() {
    if (!loadWatch_->noticeShown())
        return;
    const QUrl address = loadWatch_->address();
    qCInfo(lcPageLoad).noquote() << "stopped loading" << address.toString();
    loadWatch_->ended();
    browser_->stop();
    pageShownAgain_ = false;
    if (!coursePageShown_ || problemOnShow_)
        showFailedPage(address, "its loading was stopped (Escape) before it came");
}

// F5: the page on show fetched anew from the server, past the web engine's copy (which the engine
// would only have confirmed with the server: a server whose settings were mended sends the page
// unchanged). Over an explanation, the page it stands for. A page loaded again is no visit.
void ViewerWindow::reloadAnew() {
    if (problemOnShow_ || !coursePageShown_) {
        if (!problemAddress_.isValid() || !beginNavigation())
            return;
        QWebEngineHttpRequest request(problemAddress_);
        request.setHeader("Cache-Control", "no-cache");
        browser_->load(request);
        return;
    }
    if (!beginNavigation())
        return;
    pageShownAgain_ = true;
    browser_->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    if (closeWithoutQuestion_ || deps_.startedWithCommandLine) {
        event->accept();
        return;
    }
    confirmQuit();
    event->ignore();
}

void ViewerWindow::confirmQuit() {
    if (traineeConfirmsQuit(deps_.services.boxes, this))
        emit quitConfirmed();
}

} // namespace halcyra
