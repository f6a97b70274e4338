/*
 * Prints by two routes: the help picture is painted straight onto the default printer, while the
 * course page is laid out as a PDF and submitted as a job. print() hands a short-lived device and
 * logging message boxes to the print command, which works through the device's steps. The page
 * route outlives that call: startPagePrint() keeps the chosen printer in pagePrinter_ and starts
 * the layout, and pageLaidOut() takes the printer back when the engine reports the PDF finished.
 */
#include "PagePrinter.h"

#include "PrintCommand.h"
#include "PrintSpooler.h"

#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcPrint, "halcyra.print")

namespace halcyra {
namespace {

// What printing tells the user goes to the log too.
class LoggedBoxes final : public MessageBoxes {
public:
    explicit LoggedBoxes(MessageBoxes& boxes) : boxes_(boxes) {}
    int show(const std::string& prompt, int style, const std::string& title) override {
        qCWarning(lcPrint) << prompt.c_str();
        return boxes_.show(prompt, style, title);
    }
    int showPlaced(const std::string& prompt, int style, const std::string& title,
                   const ScreenRect& reference, BoxAxis x, BoxAxis y) override {
        qCWarning(lcPrint) << prompt.c_str();
        return boxes_.showPlaced(prompt, style, title, reference, x, y);
    }

private:
    MessageBoxes& boxes_;
};

} // namespace

// One press of a window's Print button, step by step.
class WindowPrintDevice final : public PrintDevice {
public:
    WindowPrintDevice(PagePrinter& owner, QLabel* helpOverlay, QWidget* window)
        : owner_(owner), helpOverlay_(helpOverlay), window_(window) {}

    bool helpShown() const override { return helpOverlay_->isVisible(); }

    StepFailure paintHelpPicture() override {
        const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
        if (printerInfo.isNull())
            return "no default printer is set";
        helpPrinter_ = std::make_unique<QPrinter>(printerInfo, QPrinter::HighResolution);
        helpPrinter_->setDocName("Halcyra help");
        if (!painter_.begin(helpPrinter_.get()))
            return "the printer " + printerInfo.printerName().toStdString() +
                   " could not be opened";
        // The picture keeps its size on paper (its pixels are the screen's), unless it is larger
        // than the printable area: then it is shrunk to fit rather than cut off.
        const QPixmap picture = helpOverlay_->pixmap();
        // Printer dots for each screen pixel: 1200 dpi on paper and 96 on screen give 12.5, so a
        // picture of 800 by 600 becomes 10000 by 7500. With only 9600 dots of printable width it
        // shrinks to 9600 by 7200.
        const qreal scale = qreal(helpPrinter_->resolution()) / window_->logicalDpiX();
        QSizeF size = picture.deviceIndependentSize() * scale;
        const QSizeF printable = helpPrinter_->pageRect(QPrinter::DevicePixel).size();
        if (size.width() > printable.width() || size.height() > printable.height())
            size.scale(printable, Qt::KeepAspectRatio);
        painter_.drawPixmap(QRectF(QPointF(0, 0), size), picture, QRectF(picture.rect()));
        return {};
    }

    StepFailure endDoc() override {
        // The painter is active only once paintHelpPicture() has opened the printer, and ending it
        // is what completes the document.
        if (!painter_.isActive())
            return "no printer document is open";
        if (!painter_.end())
            return "the page could not be sent to the printer";
        qCInfo(lcPrint).noquote() << "help picture sent to" << helpPrinter_->printerName();
        return {};
    }

    PrintStatus queryPrintStatus() override {
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            return {unreachablePrintServer().value_or("no printer is installed"), 0};
        // With a printer installed, printing is always told as supported; enabled is added only
        // with an address in the view and no page print under way, since pagePrinter_ and the
        // spool file serve one print at a time.
        const bool enabled = !owner_.printingPage() && !owner_.web_->url().isEmpty();
        return {{}, kPrintSupported | (enabled ? kPrintEnabled : 0)};
    }

    StepFailure printPageAskingUser() override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QString title = owner_.web_->title();
        printer->setDocName(title.isEmpty() ? QStringLiteral("Halcyra") : title);
        QPrintDialog dialog(printer.get(), window_);
        dialog.setObjectName("printDialog");
        // Cancelling is no failure: it gives the same empty result as a print that was started.
        if (dialog.exec() != QDialog::Accepted)
            return {};
        if (!printer->isValid())
            return "the chosen printer cannot be used";
        // The layout finishes after this device is gone, so the owner has to hold the printer.
        owner_.startPagePrint(std::move(printer));
        return {};
    }

private:
    PagePrinter& owner_;
    QLabel* helpOverlay_;
    QWidget* window_;
    std::unique_ptr<QPrinter> helpPrinter_;
    QPainter painter_; // declared after its printer: it ends first
};

PagePrinter::PagePrinter(QWebEngineView* web, MessageBoxes& boxes, QObject* parent)
    : QObject(parent), web_(web), boxes_(boxes) {}

void PagePrinter::startPagePrint(std::unique_ptr<QPrinter> printer) {
    // Set before the layout starts: pageLaidOut() knows this print from a document the page asked
    // for by the printer held here. The unique connection below keeps a second print of the same
    // page from calling it twice.
    pagePrinter_ = std::move(printer);
    // "Print to file" in the dialogue: the document itself is what was asked for.
    const QString output = pagePrinter_->outputFileName();
    const QString pdfFile = output.isEmpty() ? spoolDir_.filePath("page.pdf") : output;
    qCInfo(lcPrint).noquote() << "printing" << web_->url().toString() << "on"
                              << pagePrinter_->printerName() << "through" << pdfFile;
    // The page in the view now: a prepared page may have taken the place of the one before.
    connect(web_->page(), &QWebEnginePage::pdfPrintingFinished, this, &PagePrinter::pageLaidOut,
            Qt::UniqueConnection);
    web_->page()->printToPdf(pdfFile, pagePrinter_->pageLayout(), pagePrinter_->pageRanges());
}

void PagePrinter::pageLaidOut(const QString& pdfFile, bool success) {
    // Taken out first, so that pagePrinter_ is empty on each way out and a later print can start.
    const std::unique_ptr<QPrinter> printer = std::move(pagePrinter_);
    if (!printer)
        return; // a document the page asked for itself
    if (!success) {
        LoggedBoxes boxes(boxes_);
        reportPrintFailure(boxes, "the page could not be laid out for printing");
        return;
    }
    // The PDF is already in the place the user chose, so it is neither submitted nor removed.
    if (!printer->outputFileName().isEmpty())
        return;
    // Paper layout and page ranges went into the PDF already; the job carries the settings that
    // are left to apply.
    PrintJob job;
    job.printer = printer->printerName().toStdString();
    job.pdfFile = pdfFile.toStdString();
    job.title = printer->docName().toStdString();
    job.copies = printer->copyCount();
    job.collate = printer->collateCopies();
    // Only the two explicit duplex modes give two sides; the printer's automatic mode counts as
    // one-sided.
    job.sides = printer->duplex() == QPrinter::DuplexLongSide    ? PrintJob::Sides::LongEdge
                : printer->duplex() == QPrinter::DuplexShortSide ? PrintJob::Sides::ShortEdge
                                                                 : PrintJob::Sides::OneSided;
    job.monochrome = printer->colorMode() == QPrinter::GrayScale;
    const auto failure = submitPrintJob(job);
    // Removed after a failed submission too, and at once, so submitPrintJob() must no longer need
    // the file when it returns.
    QFile::remove(pdfFile);
    qCInfo(lcPrint).noquote() << "page handed to" << printer->printerName()
                              << (failure ? failure->c_str() : "");
    if (failure) {
        LoggedBoxes boxes(boxes_);
        reportPrintFailure(boxes, *failure);
    }
}

PagePrinter::~PagePrinter() = default;

void PagePrinter::print(QLabel* helpOverlay, QWidget* window) {
    WindowPrintDevice device(*this, helpOverlay, window);
    LoggedBoxes boxes(boxes_);
    runPrintCommand(device, boxes);
}

} // namespace halcyra
