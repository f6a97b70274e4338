#pragma once

#include "MessageBoxes.h"

#include <QObject>
#include <QTemporaryDir>
#include <memory>

class QLabel;
class QPrinter;
class QWebEngineView;
class QWidget;

namespace halcyra {

// The printing the viewer and the secondary windows share: the viewer's browser for the page on
// show, the system's default printer for a help picture. Once its dialogue is accepted, a page is
// laid out by the browser as a PDF document in the background (text stays text) and handed to the
// chosen printer; the viewer goes on working meanwhile.
class PagePrinter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PagePrinter)

public:
    PagePrinter(QWebEngineView* web, MessageBoxes& boxes, QObject* parent);
    ~PagePrinter() override;

    // The Print button of a window: its own help overlay decides what prints; the dialogue
    // opens over the window.
    void print(QLabel* helpOverlay, QWidget* window);
    // A page is being printed; a second one waits until it is done.
    bool printingPage() const { return pagePrinter_ != nullptr; }

private:
    friend class WindowPrintDevice;
    void startPagePrint(std::unique_ptr<QPrinter> printer);
    void pageLaidOut(const QString& pdfFile, bool success);

    QWebEngineView* web_;
    MessageBoxes& boxes_;
    QTemporaryDir spoolDir_;
    std::unique_ptr<QPrinter> pagePrinter_; // the dialogue's choices, until the page is handed on
};

} // namespace halcyra
