// The baseline of the whole-program benchmarks: the least a Qt WebEngine program must do to show
// one page, maximised. Prints "shown" once the first page has loaded and the window is shown. The
// pages after the first on the command line are those Page Down turns to, one per press.

#include <QApplication>
#include <QShortcut>
#include <QStringList>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QStringList pages = QApplication::arguments().mid(1);
    if (pages.isEmpty())
        return 2;
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) {
        if (view.isVisible())
            return;
        view.showMaximized();
        std::fprintf(stderr, "shown\n");
        std::fflush(stderr);
    });
    QShortcut turn(QKeySequence(Qt::Key_PageDown), &view);
    turn.setContext(Qt::ApplicationShortcut);
    QObject::connect(&turn, &QShortcut::activated, [&] {
        if (!pages.isEmpty())
            view.setUrl(QUrl(pages.takeFirst()));
    });
    view.load(QUrl(pages.takeFirst()));
    return QApplication::exec();
}
