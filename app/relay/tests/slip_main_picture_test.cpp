// The relay order entry screen with an order typed in, compared with the
// picture a person reviewed (tests/data/j_slip_main.png): drawn offscreen,
// and photographed on a real X server (Xvfb). The screen's blocks, bands
// and bars must stand where they stood. Only plain areas are compared,
// never text, so a different font does not fail the test. The photograph
// is kept in build/test-output for a person to look at.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cstdlib>

#include "app/relay/tests/slip_main_fixture.h"
#include "platform/forms/fit_label.h"
#include "platform/forms/simulate.h"
#include "platform/forms/twips.h"
#include "testsupport/reviewed_picture.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;

// Set by the test that runs this program on the X server: where the
// photograph goes.
constexpr const char* Shot_Variable = "ORVANE_SLIP_MAIN_SHOT";

fs::path reviewed() { return fs::path(ORVANE_TEST_DATA) / "data" / "j_slip_main.png"; }

fs::path output_folder() {
    const fs::path folder = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(folder);
    return folder;
}

// The screen's plain areas, in twips: each must keep the colour it has in
// the reviewed picture.
struct Probe {
    const char* what;
    int left, top;
};
constexpr Probe Probes[] = {
    {"the band", 8000, 400},
    {"the bottom bar", 9000, 9800},
    {"the destination box", 4500, 1600},
    {"the destination heading", 3500, 960},
    {"the orderer box", 9500, 1600},
    {"the orderer heading", 8500, 960},
    {"the delivery box", 14500, 2900},
    {"the delivery heading", 14000, 2300},
    {"the screen", 12000, 7500},
    {"the tax amount box", 6100, 6600},
};

void expect_reviewed_layout(const QImage& fresh) {
    const QImage before(QString::fromStdString(reviewed().string()));
    ASSERT_FALSE(before.isNull()) << reviewed();
    EXPECT_EQ(fresh.size(), before.size());
    for (const Probe& p : Probes) {
        const QPoint at(pf::twips_to_pixels(p.left), pf::twips_to_pixels(p.top));
        const QColor now = fresh.pixelColor(at), then = before.pixelColor(at);
        EXPECT_LE(testsupport::colour_distance(now, then), 24)
            << p.what << " at " << at.x() << "," << at.y() << ": " << now.name().toStdString() << " was "
            << then.name().toStdString();
    }
}

class SlipMainPicture : public SlipMainTest {
protected:
    // The screen with an order typed in, as the reviewed picture shows it.
    void type_order() {
        ASSERT_NE(open(), nullptr);
        enter_field("In_TDCD", "5");
        set("In_TDKANA", "ヤマダ　ハナコ");
        enter_field("In_CNCD", "22");
        set("In_Hinshu(0)", "10");
        set("In_Hinmei(0)", "アレンジ");
        set("In_YOTO", "2");
        set("L_Yoto", "お祝い");
        enter_field("In_JKIN", "10000");
        set("In_Youcd", "12345");
        set("o_Younm", "花のアトリエ");
        set("o_Youaddr", "東京都千代田区千代田2-2");
        set("o_Youtel", "03-1111-2222");
        set("o_Youfax", "03-1111-3333");
        set("In_HTDATEF", "10/01/20");
        set("In_HTDATET", "10/01/20");
        set("In_FDBUN", "開店おめでとうございます");
        focus("In_TANTO");
    }
};

// Drawn offscreen; on the X server of the test below, photographed instead.
TEST_F(SlipMainPicture, TheOrderTypedInKeepsTheReviewedLayout) {
    type_order();
    const char* out = std::getenv(Shot_Variable);
    if (!out) {
        expect_reviewed_layout(screen->grab().toImage());
        return;
    }
    ASSERT_TRUE(sim::wait_until([&] { return screen->isVisible() && screen->windowHandle()->isExposed(); }));
    sim::wait_until([] { return false; }, 300);  // the window system's last paint
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(screen->winId());
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(QString::fromUtf8(out)));
}

// The rows of text a label draws: bands of rows with ink (pixels far darker
// than its grey), from its picture.
int text_rows(QLabel* label) {
    const QImage image = label->grab().toImage();
    const QRect inside = label->contentsRect();
    int bands = 0;
    bool in_band = false;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        bool ink = false;
        for (int x = inside.left(); x <= inside.right() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 96;
        bands += ink && !in_band;
        in_band = ink;
    }
    return bands;
}

// The partner shop's address box has room for about three lines: an
// address wraps onto them, and one that they do not hold is drawn smaller
// on more, whole. The one-line name box shows a line break or a
// tab as one space, at its own size. (Before, every address over about 23
// characters was squeezed onto one line; a name with a break was drawn as
// two lines cut by its box; a tab shrank a name.) The screen is kept in
// build/test-output for a person to look at.
TEST_F(SlipMainPicture, ThePartnerShopsAddressWrapsAndItsNameKeepsToOneLine) {
    type_order();
    auto* address = qobject_cast<pf::FitLabel*>(control("o_Youaddr"));
    auto* name = qobject_cast<pf::FitLabel*>(control("o_Younm"));
    ASSERT_TRUE(address && name);
    // Three lines of the IPA face's 9 points take 38.7 pixels of the box's
    // 36: the second address is drawn at 8.5 points.
    const struct {
        const char* text;
        int rows;
        double points;
    } addresses[] = {
        {"東京都千代田区千代田2-2", 1, 9},
        {"北海道札幌市中央区北一条西二丁目一番地一　札幌時計台前ビルディング十二階　フラワーショップ花のアトリエ札幌本店気付",
         3, 8.5},
        {"東京都千代田区丸の内一丁目九番一号　丸の内中央ビルディング地下一階　花のアトリエ丸の内店　受付窓口　"
         "担当者様宛て（平日九時から十八時まで）\r\n配達は裏口の搬入口へお願いします",
         4, 6},
    };
    for (const auto& a : addresses) {
        SCOPED_TRACE(a.text);
        set("o_Youaddr", a.text);
        EXPECT_EQ(text_rows(address), a.rows);
        EXPECT_GE(address->shown_font().pointSizeF(), a.points);
        const QRectF used = QFontMetricsF(address->shown_font(), address)
                                .boundingRect(QRectF(address->text_area()), Qt::TextWordWrap, address->shown_text());
        EXPECT_TRUE(QRectF(address->text_area()).contains(used)) << "drawn whole inside the box";
    }
    EXPECT_TRUE(screen->grab().save(QString::fromStdString((output_folder() / "relay_partner_address.png").string())));

    for (const char* shop : {"花のアトリエ\r\n丸の内店", "花のアトリエ\t丸の内店"}) {
        SCOPED_TRACE(shop);
        set("o_Younm", shop);
        EXPECT_EQ(name->shown_text(), QStringLiteral("花のアトリエ 丸の内店"));
        EXPECT_EQ(name->shown_font().pointSizeF(), name->font().pointSizeF());
        EXPECT_EQ(text_rows(name), 1);
    }
}

TEST(SlipMainPictureUnderXvfb, ThePhotographKeepsTheReviewedLayout) {
    ASSERT_TRUE(fs::exists("/usr/bin/xvfb-run")) << "scripts/install-deps installs it";
    const testsupport::TempDir dir("slip-main-shot");
    const fs::path shot = dir.path() / "j_slip_main.png";
    const auto run =
        testsupport::run({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "env", "QT_QPA_PLATFORM=xcb",
                          std::string(Shot_Variable) + "=" + shot.string(), fs::read_symlink("/proc/self/exe").string(),
                          "--gtest_filter=SlipMainPicture.TheOrderTypedInKeepsTheReviewedLayout"});
    ASSERT_TRUE(fs::exists(shot)) << run.out;
    fs::copy_file(shot, output_folder() / "relay_j_slip_main.png", fs::copy_options::overwrite_existing);
    expect_reviewed_layout(QImage(QString::fromStdString(shot.string())));
}

}  // namespace
}  // namespace relay_test
