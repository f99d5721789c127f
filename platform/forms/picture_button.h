#pragma once
// A command button that shows a picture in place of its caption, as the
// business screens' buttons do (their texts are part of the pictures). When
// there is no picture, or it cannot be read, the caption is drawn instead.
// The caption stays the button's text either way, for code and tests.

#include <QPixmap>
#include <QPushButton>

namespace platform::forms {

class PictureButton : public QPushButton {
    Q_OBJECT
public:
    explicit PictureButton(const QString& caption, QWidget* parent = nullptr);

    // False when the file holds no readable picture (the caption is shown).
    bool set_picture(const QString& path);
    void set_picture(const QPixmap& picture);
    bool has_picture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace platform::forms
