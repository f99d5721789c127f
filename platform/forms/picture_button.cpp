/*
 * With a picture set, paintEvent draws only the style's bevel. It then draws the picture scaled to
 * the contents area, keeping its aspect ratio, centred, and one pixel down and right while
 * pressed. Without a picture the stock QPushButton painting shows the caption.
 */
#include "platform/forms/picture_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform::forms {

PictureButton::PictureButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

bool PictureButton::set_picture(const QString& path) {
    QPixmap loaded;
    // An empty path or an unreadable file clears any earlier picture, so the caption is drawn
    // again.
    const bool ok = !path.isEmpty() && loaded.load(path);
    picture_ = ok ? loaded : QPixmap();
    update();
    return ok;
}

void PictureButton::set_picture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureButton::paintEvent(QPaintEvent* event) {
    if (picture_.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the bevel carries no caption beneath the picture.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QPixmap scaled = picture_.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QRect target(QPoint(0, 0), scaled.size());
    target.moveCenter(area.center());
    if (isDown()) target.translate(1, 1);
    painter.drawPixmap(target, scaled);
}

}  // namespace platform::forms
