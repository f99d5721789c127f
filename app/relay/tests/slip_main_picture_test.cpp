// The relay order entry screen with an order typed in, compared with the
// picture a person reviewed (tests/data/j_slip_main.png): drawn offscreen,
// and photographed on a real X server (Xvfb). The screen's blocks, bands
// and bars must stand where they stood. Only plain areas are compared,
// never text, so a different font does not fail the test. The photograph
// is kept in build/test-output for a person to look at.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cstdlib>

#include "app/relay/tests/slip_main_fixture.h"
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
