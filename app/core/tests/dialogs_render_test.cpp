// Renders the question dialog and the error balloon to PNG and checks that
// their Japanese text is drawn with a Japanese font, not as missing-glyph boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <filesystem>
#include <set>

#include "app/core/messages/dialogs.h"
#include "platform/forms/application.h"
#include "platform/forms/control_names.h"
#include "platform/forms/dialog_script.h"

namespace pf = platform::forms;

namespace {

std::filesystem::path screenshot_dir() {
    auto dir = std::filesystem::path(ORVANE_BIN_DIR).parent_path() / "tests" / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

// One character drawn black on white with this font alone (no fallback to
// other fonts, so a character the font lacks shows its missing-glyph box).
QImage glyph_image(QFont font, char32_t c) {
    font.setStyleStrategy(QFont::NoFontMerging);
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUcs4(&c, 1));
    return image;
}

int ink(const QImage& image, const QRect& area, QRgb background) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background) ++count;
    return count;
}

// The label's font is a Japanese one that has every character itself, and
// each character draws differently from the missing-glyph box.
void expect_japanese_glyphs(const QLabel& label) {
    const QFont font = label.font();
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(family == QStringLiteral("IPAGothic") || family == QStringLiteral("IPAexGothic"))
        << family.toStdString();
    const QFontMetrics metrics(font);
    const QImage missing = glyph_image(font, U'\U0010FFFD');  // a character no font has
    std::set<char32_t> seen;
    for (char32_t c : label.text().toStdU32String()) {
        if (QChar::isSpace(c) || !seen.insert(c).second) continue;  // spaces have no ink
        EXPECT_TRUE(metrics.inFontUcs4(c)) << "U+" << std::hex << static_cast<unsigned>(c);
        const QImage drawn = glyph_image(font, c);
        EXPECT_GT(ink(drawn, drawn.rect(), qRgb(255, 255, 255)), 0) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_NE(drawn, missing) << "U+" << std::hex << static_cast<unsigned>(c) << " drawn as a box";
    }
}

void save_and_check(QWidget& dialog, const char* file) {
    const QImage shot = dialog.grab().toImage();
    const std::string path = (screenshot_dir() / file).string();
    ASSERT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
    const QImage read(QString::fromStdString(path));
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), dialog.size());
    auto* label = pf::find_control_as<QLabel>(&dialog, "lblMessageCaption");
    ASSERT_NE(label, nullptr);
    const QRgb yellow = qRgb(255, 255, 192);
    EXPECT_GT(ink(read, label->geometry().intersected(read.rect()), yellow), 50) << "the message is drawn";
    expect_japanese_glyphs(*label);
}

}  // namespace

TEST(DialogsRender, QuestionDialogAndErrorBalloonDrawJapaneseText) {
    pf::ensure_application();
    pf::DialogScript script;
    script.act([](QWidget& dialog) {
        save_and_check(dialog, "msg_dialog.png");
        auto* caption = pf::find_control_as<QLabel>(&dialog, "cmdButtons(0)");
        EXPECT_EQ(caption, nullptr);  // a button, not a label
        pf::click_control(dialog, "cmdButtons(0)");
    });
    script.act([](QWidget& dialog) {
        save_and_check(dialog, "msg_err_dialog.png");
        expect_japanese_glyphs(*pf::find_control_as<QLabel>(&dialog, "e_Cap"));
        pf::click_control(dialog, "cmdButtons");
    });
    orvane::Msg_Dialog_Show("削除確認", "得意先を削除します。よろしいですか？", nullptr, 26, "はい", "いいえ");
    std::string message = "得意先ｺｰﾄﾞが未入力です。\r\n得意先ｺｰﾄﾞを入力して下さい。";
    orvane::Err_Dialog_Show(message, nullptr, 26);
    EXPECT_EQ(script.unanswered(), 0u);
}

// The balloon's warning icon stands whole: inside the yellow shape, and
// neither the caption band, the OK button nor the message (at its design
// place, or moved to the left edge for a wide one) lies over it.
TEST(DialogsRender, NothingCoversTheErrorBalloonsIcon) {
    pf::ensure_application();
    std::string wide;
    for (int i = 0; i < 40; ++i) wide += "住";  // a full line of the balloon
    const struct {
        std::string text;
        const char* picture;
    } cases[] = {{"日付がｴﾗｰです。", "msg_err_dialog_short.png"}, {wide + wide, "msg_err_dialog_wide.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        pf::DialogScript script;
        script.act([&](QWidget& dialog) {
            const QWidget* icon = pf::find_control(&dialog, "Image1");
            ASSERT_NE(icon, nullptr);
            EXPECT_TRUE(pf::find_control(&dialog, "Shape1")->geometry().contains(icon->geometry()));
            for (const char* other : {"e_Cap", "cmdButtons", "lblMessageCaption"}) {
                const QWidget* w = pf::find_control(&dialog, other);
                ASSERT_NE(w, nullptr) << other;
                EXPECT_FALSE(w->geometry().intersects(icon->geometry())) << other;
            }
            save_and_check(dialog, c.picture);
            pf::click_control(dialog, "cmdButtons");
        });
        std::string message = c.text;
        orvane::Err_Dialog_Show(message, nullptr, 26);
        EXPECT_EQ(script.unanswered(), 0u);
    }
}
