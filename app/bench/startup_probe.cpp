// Starts as Orvane does and, as soon as the menu bar is on screen, writes
// "SHOWN" to stdout and ends at once (no shut-down). Used by startup_bench.

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "app/core/header.h"
#include "app/core/main_frame.h"
#include "app/core/startup.h"

namespace {

bool menu_bar_shown() {
    const orvane::Main_Frame* frame = orvane::Main_Frame::Loaded();
    const orvane::Header* header = orvane::Header::Loaded();
    return frame && header && header->isVisible() && frame->windowHandle() && frame->windowHandle()->isExposed();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const std::optional<int> ended = orvane::Main()) return 10 + *ended;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        if (!menu_bar_shown()) return;
        std::puts("SHOWN");
        std::fflush(stdout);
        std::_Exit(0);
    });
    poll.start(0);
    return app.exec();
}
