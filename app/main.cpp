// Orvane: the back-office program of the shop.

#include <QApplication>

#include "app/core/startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const std::optional<int> ended = orvane::Main()) return *ended;
    return app.exec();
}
