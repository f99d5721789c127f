// Orvane: the back-office program of the shop.
//
// Until the frame and its screens are in place the program opens a plain
// window in its program folder, single-instance like the finished program.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <filesystem>

#include "platform/lock/named_lock.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!platform::lock::acquire_instance_lock("Orvane")) {
        QMessageBox::information(nullptr, "Orvane", "Orvane is already running.");
        return 0;
    }
    // The program folder is the folder of the executable.
    std::filesystem::current_path(std::filesystem::read_symlink("/proc/self/exe").parent_path());
    QLabel window(QString::fromUtf8("Orvane — ") + QString::fromStdString(std::filesystem::current_path().string()));
    window.setWindowTitle("Orvane");
    window.resize(640, 200);
    window.show();
    return app.exec();
}
