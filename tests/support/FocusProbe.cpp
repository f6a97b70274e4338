// A plain window of another program that says on its standard output when it gains and loses the
// focus: "active" and "inactive", a line each. On a Wayland desktop, run as a Wayland client, it
// is the one window whose focus the X programs of a test cannot see.

#include <QApplication>
#include <QLabel>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window("Another program");
    window.setWindowTitle("Focus probe");
    window.resize(400, 300);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged,
                     [](Qt::ApplicationState state) {
                         std::puts(state == Qt::ApplicationActive ? "active" : "inactive");
                         std::fflush(stdout);
                     });
    window.show();
    return app.exec();
}
