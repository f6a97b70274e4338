// The cold-start baseline: the least a Qt WebEngine program must do to show one page, maximised.
// Prints "shown" once the page has loaded and the window is shown.

#include <QApplication>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) {
        view.showMaximized();
        std::fprintf(stderr, "shown\n");
        std::fflush(stderr);
    });
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    return QApplication::exec();
}
