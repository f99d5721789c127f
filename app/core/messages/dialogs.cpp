#include "app/core/messages/dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/core/messages/error_description.h"
#include "platform/forms/application.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/message_box.h"
#include "platform/forms/message_fit.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/screen.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;

std::int16_t Msg_Dialog_Result = 3;

namespace {

constexpr const char* kGothic = "ＭＳ ゴシック";
constexpr pf::OleColor kLightYellow = pf::rgb(255, 255, 192);

QString qtext(std::string_view text) {
    QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// A plain rectangle filled with one colour (a shape or a coloured label).
QWidget* make_fill(QWidget* parent, const char* name, pf::OleColor color) {
    auto* w = new QWidget(parent);
    pf::name_control(w, name);
    w->setAutoFillBackground(true);
    pf::set_background(w, color);
    return w;
}

// A label that sizes itself to its text.
QLabel* make_autosize_label(QWidget* parent, const char* name, double points) {
    auto* label = new QLabel(parent);
    pf::name_control(label, name);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setFont(pf::screen_font(QString::fromUtf8(kGothic), points));
    return label;
}

int width_twips(const QWidget* w) { return pf::pixels_to_twips(w->width()); }
int height_twips(const QWidget* w) { return pf::pixels_to_twips(w->height()); }

void set_width_twips(QWidget* w, int twips) { w->resize(pf::twips_to_pixels(twips), w->height()); }

// Placed by the flags on the target's screen (without a target, from the
// top-left corner of the screen the shop works on), then moved onto that
// screen where that would leave part of it off (a wide or tall message, a
// target near the edge).
void place_by(QWidget* dialog, QWidget* target, std::int32_t flags) {
    const QRect room = pf::screen_room(target);
    const QRect target_rect = target ? Target_Rect(target) : QRect(room.topLeft(), QSize());
    const QPoint placed = Dialog_Position(target_rect, dialog->size(), flags);
    if (QScreen* screen = pf::message_screen(target)) dialog->setScreen(screen);
    dialog->move(pf::keep_inside(QRect(placed, dialog->size()), room));
}

// The message as the label can show it on the screen around `target`, in
// a room of the screen's size less what the dialog needs around its label.
QString fitted_to_screen(const QString& message, const QFont& font, QWidget* target, int around_width_twips,
                         int around_height_twips) {
    // A few pixels to spare: the label measures a line a little wider than
    // its characters' advances.
    constexpr int kSpare = 4;
    const QRect room = pf::screen_room(target);
    const pf::FittedText fitted = pf::fit_text(message, font,
                                               {room.width() - pf::twips_to_pixels(around_width_twips) - kSpare,
                                                room.height() - pf::twips_to_pixels(around_height_twips)});
    if (fitted.shortened)
        platform::log::write("dialogs", "a message shortened to fit the screen, in full: " + message.toStdString());
    return fitted.text;
}

// ---- MSG_Dialog: the question dialog ------------------------------------------

class MSG_Dialog : public pf::Screen {
public:
    static constexpr int kDesignWidth = 3855, kHeight = 1815;
    static constexpr int kShapeWidth = 3795, kShapeHeight = 1755;
    static constexpr int kLabelLeft = 840, kLabelTop = 240, kWidenAbove = 3870;
    static constexpr int kButtonWidth = 1215, kButtonHeight = 435, kButtonTop = 1200, kButtonGap = 120;
    // What the window needs beside and below its label at the most.
    static constexpr int kAroundWidth = 220, kAroundHeight = kHeight - kButtonTop + kButtonGap + kLabelTop;

    MSG_Dialog() : Screen("MSG_Dialog", nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
        pf::resize_twips(this, kDesignWidth, kHeight);
        setAutoFillBackground(true);
        pf::set_background(this, pf::rgb(0, 0, 0));
        shape_ = make_fill(this, "Shape1", kLightYellow);
        pf::set_geometry_twips(shape_, 0, 0, kShapeWidth, kShapeHeight);
        label_ = make_autosize_label(this, "lblMessageCaption", 11.25);
        pf::set_geometry_twips(label_, kLabelLeft, kLabelTop, 2055, 225);
        const char* design_captions[] = {"Yes", "No", "Cancel"};
        const int design_lefts[] = {60, 1260, 2460};
        for (int i = 0; i < 3; ++i) {
            auto* b = new QPushButton(QString::fromUtf8(design_captions[i]), this);
            pf::name_control(b, "cmdButtons", i);
            pf::set_geometry_twips(b, design_lefts[i], kButtonTop, kButtonWidth, kButtonHeight);
            b->setFont(pf::screen_font(QString::fromUtf8(kGothic), 9.75));
            QPalette palette = b->palette();
            palette.setColor(QPalette::Button, pf::to_qcolor(pf::rgb(192, 192, 192)));
            b->setPalette(palette);
            b->setCursor(Qt::PointingHandCursor);
            b->setAutoDefault(true);  // Enter answers with the focused button
            connect(b, &QPushButton::clicked, this, [this, i] { cmdButtons_Click(i); });
            buttons_[i] = b;
        }
    }

    // The message, laid out to fit the screen around `target` (the window
    // grows to the right and downwards for it, so it may take the screen
    // less the room around its label).
    void Set_Message(const QString& message, QWidget* target) {
        label_->setText(fitted_to_screen(message, label_->font(), target, kAroundWidth, kAroundHeight));
        lblMessageCaption_Change();
    }

    // The button that has the focus, and so answers Enter (1 to 3); the
    // first when that one has no caption.
    void Set_Default(int button) {
        QPushButton* chosen = buttons_[std::clamp(button, 1, 3) - 1];
        (chosen->text().isEmpty() ? buttons_[0] : chosen)->setFocus();
    }

    void Set_Captions(const QString (&captions)[3]) {
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            buttons_[i]->setText(captions[i]);
            if (!captions[i].isEmpty()) ++n;
        }
        // The first n buttons stand side by side, centred, 50 twips left of centre.
        const int window_width = width_twips(this);
        for (int i = 0; i < n; ++i) {
            const double left = (window_width - n * kButtonWidth) / 2.0 + i * kButtonWidth - 50;
            buttons_[i]->move(pf::twips_to_pixels(static_cast<int>(std::lround(left))), buttons_[i]->y());
        }
        for (int i = 0; i < 3; ++i) buttons_[i]->setVisible(!captions[i].isEmpty());
    }

protected:
    void Form_Load() override { Msg_Dialog_Result = 3; }

    void keyPressEvent(QKeyEvent* event) override {
        // cmdButtons(2) is the cancel button.
        if (event->key() == Qt::Key_Escape) {
            cmdButtons_Click(2);
            return;
        }
        Screen::keyPressEvent(event);
    }

private:
    void lblMessageCaption_Change() {
        label_->adjustSize();
        const int label_width = width_twips(label_);
        // A label wider than the yellow shape would be cut off at the right
        // edge: the window widens for it.
        if (label_width > kWidenAbove || label_width + 120 > kShapeWidth) {
            label_->move(pf::twips_to_pixels(60), label_->y());
            set_width_twips(shape_, label_width + 120);
            set_width_twips(this, label_width + 220);
        } else {
            // Keep the label inside the shape with the same 60-twip margin.
            const int left = std::min(kLabelLeft, kShapeWidth - 60 - label_width);
            label_->move(pf::twips_to_pixels(left), label_->y());
        }
        // A label of more lines than the room above the buttons would run
        // under them: the window grows downwards for it, the buttons below.
        const int grow = std::max(0, kLabelTop + height_twips(label_) + kButtonGap - kButtonTop);
        for (QPushButton* b : buttons_) b->move(b->x(), pf::twips_to_pixels(kButtonTop + grow));
        shape_->resize(shape_->width(), pf::twips_to_pixels(kShapeHeight + grow));
        resize(width(), pf::twips_to_pixels(kHeight + grow));
    }

    void cmdButtons_Click(int index) {
        Msg_Dialog_Result = static_cast<std::int16_t>(index + 1);
        hide();
        unload();
    }

    QWidget* shape_;
    QLabel* label_;
    QPushButton* buttons_[3];
};

// ---- MSG_Err_Dialog: the error balloon -----------------------------------------

class MSG_Err_Dialog : public pf::Screen {
public:
    static constexpr int kDesignWidth = 4770, kHeight = 2070;
    static constexpr int kShapeWidth = 4575, kWidenAbove = 4455, kLabelLeft = 1920;
    static constexpr int kCaptionBottom = 300, kLabelTop = 750, kIconSize = kLabelTop - kCaptionBottom;
    static constexpr int kShapeTop = 30, kShapeHeight = 1875, kShadowHeight = 1845, kLabelGap = 120;
    static constexpr int kAroundWidth = 220, kAroundHeight = kLabelTop + kLabelGap + kHeight - kShapeTop - kShapeHeight;

    MSG_Err_Dialog() : Screen("MSG_Err_Dialog", nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
        pf::resize_twips(this, kDesignWidth, kHeight);
        setAutoFillBackground(true);
        pf::set_background(this, pf::rgb(224, 224, 224));
        shadow_ = make_fill(this, "Shadow", pf::kSystemMenuText);
        pf::set_geometry_twips(shadow_, 150, 150, 4545, kShadowHeight);
        shape_ = make_fill(this, "Shape1", kLightYellow);
        pf::set_geometry_twips(shape_, kShapeTop, kShapeTop, kShapeWidth, kShapeHeight);

        // The icon stands under the caption band and left of the button, so
        // that neither covers it, and ends where the message begins.
        auto* image = new QLabel(this);
        pf::name_control(image, "Image1");
        pf::set_geometry_twips(image, 60, kCaptionBottom, kIconSize, kIconSize);
        image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(image->size()));

        caption_ = make_autosize_label(this, "e_Cap", 9);
        caption_->setAutoFillBackground(true);
        pf::set_background(caption_, pf::rgb(192, 192, 0));
        caption_->setText(QStringLiteral("ごめんなさい。　　エラーです。"));
        pf::set_geometry_twips(caption_, 60, 60, 4515, 240);

        label_ = make_autosize_label(this, "lblMessageCaption", 11.25);
        pf::set_foreground(label_, pf::rgb(0, 0, 255));
        pf::set_geometry_twips(label_, kLabelLeft, kLabelTop, 735, 225);

        auto* button = new pf::PictureButton(QStringLiteral("ＯＫ"), this);
        pf::name_control(button, "cmdButtons");
        pf::set_geometry_twips(button, 60 + kIconSize + 90, kCaptionBottom, 1215, 435);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this] { unload(); });
    }

    // The message, laid out to fit the screen around `target`.
    void Set_Message(const QString& message, QWidget* target) {
        label_->setText(fitted_to_screen(message, label_->font(), target, kAroundWidth, kAroundHeight));
        lblMessageCaption_Change();
    }

protected:
    void Form_Load() override { Hourglass(0); }

private:
    void lblMessageCaption_Change() {
        label_->adjustSize();
        const int label_width = width_twips(label_);
        if (label_width > kWidenAbove) {
            label_->move(pf::twips_to_pixels(60), label_->y());
            set_width_twips(this, label_width + 220);
            set_width_twips(shape_, label_width + 120);
            set_width_twips(shadow_, width_twips(shape_));
            set_width_twips(caption_, width_twips(shape_) - 70);
        } else {
            // At its design left a label wider than about 2600 twips would
            // run past the shape and the window: it moves left just enough.
            const int left = std::min(kLabelLeft, 30 + kShapeWidth - 60 - label_width);
            label_->move(pf::twips_to_pixels(left), label_->y());
        }
        // A message of more lines than the balloon holds would run past its
        // bottom: the balloon grows downwards for it.
        const int grow = std::max(0, kLabelTop + height_twips(label_) + kLabelGap - kShapeTop - kShapeHeight);
        shape_->resize(shape_->width(), pf::twips_to_pixels(kShapeHeight + grow));
        shadow_->resize(shadow_->width(), pf::twips_to_pixels(kShadowHeight + grow));
        resize(width(), pf::twips_to_pixels(kHeight + grow));
    }

    QWidget* shadow_;
    QWidget* shape_;
    QLabel* caption_;
    QLabel* label_;
};

std::string current_error_text() {
    const std::exception_ptr error = std::current_exception();
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // The report shows the Japanese description; the library's words, the
        // file and the statement go to the log for whoever looks later.
        return Error_Description(e, "fatal");
    } catch (...) {
        return "不明なエラー";
    }
}

}  // namespace

QPoint Dialog_Position(const QRect& target, const QSize& dialog, std::int32_t flags) {
    const int t_left = target.x(), t_top = target.y();
    const int t_right = target.x() + target.width(), t_bottom = target.y() + target.height();
    const int w = dialog.width(), h = dialog.height();
    // A side that the flags leave unnamed is taken as left or top.
    const bool right = (flags & Place_Right) && !(flags & Place_Left);
    const bool bottom = (flags & Place_Bottom) && !(flags & Place_Top);
    int left = 0, top = 0;
    if (flags & Place_Beside)
        left = right ? t_right : t_left - w;
    else
        left = right ? t_right - w : t_left;
    if (flags & Place_Outside)
        top = bottom ? t_bottom : t_top - h;
    else
        top = bottom ? t_bottom - h : t_top;
    // Through twips and back, as the window's position is kept in twips.
    return {pf::twips_to_pixels(pf::pixels_to_twips(left)), pf::twips_to_pixels(pf::pixels_to_twips(top))};
}

QRect Target_Rect(const QWidget* target) {
    if (!target) return {};
    if (target->isWindow()) return target->frameGeometry();
    return {target->mapToGlobal(QPoint(0, 0)), target->size()};
}

std::int16_t Msg_Dialog_Show(std::string_view title, std::string_view message, QWidget* target, std::int32_t flags,
                             std::string_view caption1, std::string_view caption2, std::string_view caption3,
                             int default_button) {
    auto* dialog = new MSG_Dialog;
    dialog->load();
    dialog->setWindowTitle(qtext(title));
    dialog->Set_Message(qtext(message), target);
    const QString captions[3] = {qtext(caption1), qtext(caption2), qtext(caption3)};
    dialog->Set_Captions(captions);
    dialog->Set_Default(default_button);
    place_by(dialog, target, flags);
    dialog->show_modal();
    return Msg_Dialog_Result;
}

namespace {

// Letters, digits and the marks inside a file or table name: a line break
// between two of them would cut a word or a path component in two.
bool word_character(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_' || c == U'.' ||
           c == U'-';
}

bool digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Marks a Japanese line never starts with, and those it never ends with.
bool closing_mark(char32_t c) {
    return std::u32string_view(U"、。，．）」』】〕，,.)!?！？").find(c) != std::u32string_view::npos;
}
bool opening_mark(char32_t c) { return std::u32string_view(U"（「『【〔(").find(c) != std::u32string_view::npos; }

// Whether a line may end between `before` and `after`: not inside a word or
// a figure with its thousands commas ("1,234,567円"), not before a closing
// mark nor after an opening one.
bool may_break(char32_t before, char32_t after) {
    if (word_character(before) && word_character(after)) return false;
    if ((digit(before) && after == U',') || (before == U',' && digit(after))) return false;
    return !closing_mark(after) && !opening_mark(before);
}

// Where the line starting at `offset` ends: after 40 characters, or a little
// earlier where the 40th would split a word or a figure or leave a mark on
// the wrong line (never earlier than half-way, so that one long name is
// still cut rather than left on a line of its own).
std::size_t line_end(const std::u32string& text, std::size_t offset) {
    const std::size_t full = offset + 40;
    for (std::size_t end = full; end > offset + 20; --end)
        if (may_break(text[end - 1], text[end])) return end;
    return full;
}

}  // namespace

std::string Err_Message_Wrap(std::string_view message) {
    std::u32string text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())).toStdU32String();
    std::erase(text, U'\r');
    std::erase(text, U'\n');
    for (std::size_t offset = 0; text.size() - offset > 40;) {
        const std::size_t end = line_end(text, offset);
        text.insert(end, U"\r\n");
        offset = end + 2;
    }
    return QString::fromStdU32String(text).toStdString();
}

void Err_Dialog_Show(std::string& message, QWidget* target, std::int32_t flags) {
    message = Err_Message_Wrap(message);
    auto* dialog = new MSG_Err_Dialog;
    dialog->load();
    dialog->Set_Message(qtext(message), target);
    place_by(dialog, target, flags);
    dialog->show_modal();
}

std::string Fatal_Error_Text(std::string_view error_text, std::string_view place) {
    std::string text = "☆☆☆ 障害が発生した為ｼｽﾃﾑを終了します ☆☆☆\r\n\r\nｴﾗｰ内容 = ";
    text += error_text;
    text += "\r\n\r\n発生個所 = ";
    text += place;
    return text;
}

void Fatal_Error(std::string_view place) { Fatal_Error(place, current_error_text()); }

void Fatal_Error(std::string_view place, std::string_view error_text) {
    const std::string text = Fatal_Error_Text(error_text, place);
    std::string plain =
        QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString();
    std::fprintf(stderr, "障害報告\n%s\n", plain.c_str());
    std::fflush(stderr);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        pf::set_hourglass(false);
        pf::message_box(text, pf::MsgButtons::Ok, "障害報告", pf::MsgIcon::None);
    }
    // At once: no unload handlers, no exit backup, no static destructors.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

void Hourglass(std::int16_t on) {
    pf::set_hourglass(on == -1);
    pf::do_events();
}

}  // namespace orvane
