#pragma once
// A window as the shop sees it on its screen, for a person to look at: the
// program's visible windows on that screen drawn where they stand, the
// given one last, in the screen's own pixels (a screen scaled 1.5 times
// gives a picture of its real size), saved as
// `<build>/tests/screenshots/<name>.png`. Header only: the tests that take
// pictures link Qt's Widgets already.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path save_screen_shot(QWidget& top, const std::string& name) {
    QScreen* screen = top.screen();
    const QRect shown = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    QImage shot((QSizeF(shown.size()) * ratio).toSize(), QImage::Format_RGB32);
    shot.setDevicePixelRatio(ratio);
    shot.fill(QColor(0, 96, 128));
    QPainter painter(&shot);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &top && window->isVisible() && window->screen() == screen)
            painter.drawPixmap(window->geometry().topLeft() - shown.topLeft(), window->grab());
    painter.drawPixmap(top.geometry().topLeft() - shown.topLeft(), top.grab());
    painter.end();
    const auto dir = std::filesystem::path(ORVANE_BIN_DIR).parent_path() / "tests" / "screenshots";
    std::filesystem::create_directories(dir);
    const auto file = dir / (name + ".png");
    shot.save(QString::fromStdString(file.string()));
    return file;
}

}  // namespace testsupport
