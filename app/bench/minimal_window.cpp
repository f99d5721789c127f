// The yardstick of startup_bench: a Qt window with a menu bar and nothing
// else, the least a program with a menu bar can start with.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->setObjectName("menubar");
    window.menuBar()->addMenu(QStringLiteral("ファイル"));
    window.show();
    return app.exec();
}
