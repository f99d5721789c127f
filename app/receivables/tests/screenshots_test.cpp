// Pictures of the receivables screens, rendered offscreen at their real
// size into the build's test-output folder for a person to look at: the
// payment dialog (new and read-only), the payment-entry customer list, the
// payment list, the receivables screen with its close panel, and the two
// collection lists.
#include <gtest/gtest.h>

#include <QImage>

#include "app/core/records/payment_records.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/receivables/b_nyukin.h"
#include "app/receivables/b_nyukin_list.h"
#include "app/receivables/b_nyukin_ment.h"
#include "app/receivables/b_urikake_list.h"
#include "app/receivables/collection_lists.h"
#include "app/receivables/tests/screen_fixture.h"
#include "platform/forms/twips.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

// Adds payments and December 2009 balance rows so that the lists have something to draw.
class Screenshots : public receivables_test::Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        // Payments 5 and 6 belong to customers 1 and 2. Customer 4's balance row carries -300, as
        // its master does.
        data(
            "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES "
            "(5, 1, '2010-01-10', 2, 10000, 500, '1月分'), (6, 2, '2009-12-10', 1, 3000, 0, '');"
            "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES "
            "(1, '2009-12-01', 30000, 10000, 5000, 370, 25000, 5000), (2, '2009-12-01', 3000, 3000, 0, 0, 0, 0), "
            "(4, '2009-12-01', -300, 0, 0, 0, -300, 0);");
        // `create_directories` also makes missing parents and does nothing when the folder exists.
        fs::create_directories(shots);
    }

    // The window as drawn, saved; its size in twips must be the design's.
    void save(QWidget* window, const std::string& name, int width_twips, int height_twips) {
        // Settling first lets pending layout and painting finish before the grab.
        settle();
        const QImage image = window->grab().toImage();
        // `EXPECT` rather than `ASSERT` lets a window of the wrong size still be saved. The
        // tolerance is 15 twips either way, so 7740 passes from 7725 to 7755.
        EXPECT_NEAR(pf::pixels_to_twips(image.width()), width_twips, 15) << name;
        EXPECT_NEAR(pf::pixels_to_twips(image.height()), height_twips, 15) << name;
        EXPECT_TRUE(image.save(QString::fromStdString((shots / (name + ".png")).string()))) << name;
    }

    // The folder sits next to the build's binary folder, under its parent.
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
};

TEST_F(Screenshots, PaymentDialog) {
    Nyukin_Rec_Clear();
    // Mode 1 with customer 1 opens the empty dialog that the typed fields fill in.
    Nyukin_Rec.Mode = 1;
    Nyukin_Rec.TSCD = 1;
    auto* dialog = new B_Nyukin_Ment;
    dialog->show_modeless();
    ASSERT_TRUE(sim::wait_active(dialog));
    focus(dialog->control("In_Nyhoho"));
    type("2");
    focus(dialog->control("In_KIN"));
    // The amounts typed here match those of payment 5.
    type("10000");
    focus(dialog->control("In_Nebiki"));
    type("500");
    focus(dialog->control("In_BIKO"));
    save(dialog, "B_Nyukin_Ment", 7740, 4755);
    // The first dialog is unloaded before the second one opens.
    dialog->unload();

    // Mode 2 with number 6 opens customer 2's stored payment.
    Nyukin_Rec.Mode = 2;
    Nyukin_Rec.TSCD = 2;
    Nyukin_Rec.NNO = 6;
    dialog = new B_Nyukin_Ment;
    dialog->show_modeless();
    ASSERT_TRUE(sim::wait_active(dialog));
    save(dialog, "B_Nyukin_Ment_read_only", 7740, 4755);
}

TEST_F(Screenshots, PaymentLists) {
    B_Nyukin_Show();
    auto* customers = pf::Screen::find_screen("B_Nyukin");
    ASSERT_TRUE(sim::wait_active(customers));
    save(customers, "B_Nyukin", 15175, 9975);
    // The customer list is unloaded before the payment list opens.
    customers->unload();
    B_Nyukin_List_Show();
    auto* payments = pf::Screen::find_screen("B_Nyukin_List");
    ASSERT_TRUE(sim::wait_active(payments));
    save(payments, "B_Nyukin_List", 15175, 9975);
}

TEST_F(Screenshots, ReceivablesScreen) {
    B_Urikake_List_Show();
    auto* screen = pf::Screen::find_screen("B_Urikake_List");
    ASSERT_TRUE(sim::wait_active(screen));
    save(screen, "B_Urikake_List", 15175, 9975);
    // Clicking B1 opens the close panel, and the same window is grabbed a second time.
    sim::mouse_click(screen->control("B1"));
    save(screen, "B_Urikake_List_close_panel", 15175, 9975);
}

TEST_F(Screenshots, CollectionLists) {
    // Invoice 12 falls before the closed month and invoice 13 after it, so each list has a row.
    data(
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, ZAN, KSITE) VALUES (6, '遅延商会', 1, 1, 2000, 0);"
        "INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, CNNAME, TOTAL, SKHOHO) VALUES "
        "(12, 6, '2009-11-30', '遅延商会', 2000, 1), (13, 2, '2010-01-20', '鈴木商店', 3000, 0);");
    Mikaishu_Show();
    auto* overdue = pf::Screen::find_screen("B_MiKaishu_List");
    ASSERT_TRUE(sim::wait_active(overdue));
    save(overdue, "B_MiKaishu_List", 15175, 9975);
    // B6 opens the second list, and settling lets it show before `find_screen` looks for it.
    sim::mouse_click(overdue->control("B6"));
    settle();
    auto* expected = pf::Screen::find_screen("B_KaishuYotei_List");
    ASSERT_TRUE(sim::wait_active(expected));
    save(expected, "B_KaishuYotei_List", 15175, 9975);
}

}  // namespace
