// The correction screen and the two read-only views drawn offscreen with a
// stored slip, kept in build/test-output for a person to look at. What the
// pictures must show is checked where it can be read back: the first
// goods row's cells and the code list of the field in hand inside the
// screen, the lock caption of a closed month beside the view.

#include <QImage>
#include <filesystem>

#include "app/core/screens/code_list.h"
#include "app/slip_edit/slip_ment.h"
#include "platform/forms/grid.h"
#include "platform/forms/screen.h"
#include "platform/forms/twips.h"
#include "slip_edit_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;
using slip_edit_fixture::Slip_Edit;

fs::path output_folder() {
    const fs::path folder = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(folder);
    return folder;
}

// The screen as drawn, kept under `name`; the picture.
QImage keep(QWidget* screen, const std::string& name) {
    const QImage picture = screen->grab().toImage();
    EXPECT_TRUE(picture.save(QString::fromStdString((output_folder() / (name + ".png")).string())));
    return picture;
}

bool inside(const QImage& picture, QWidget* screen, QWidget* control) {
    const QRect r(control->mapTo(screen, QPoint(0, 0)), control->size());
    return control->isVisibleTo(screen) && picture.rect().contains(r);
}

using Screen_Pictures = Slip_Edit;

TEST_F(Screen_Pictures, TheCorrectionScreenAndTheViewsAreKeptForAPersonToLookAt) {
    const std::int64_t own = Store(Own_Shop_Slip(), Lines(7));
    B_Slip_Ment* ment = Open(own);
    ASSERT_NE(ment, nullptr);
    // The kind's field in hand: its code list stands beside the slip.
    control("In_HINSHU")->setFocus();
    settle();
    const QImage picture = keep(ment, "B_Slip_Ment");
    EXPECT_TRUE(inside(picture, ment, ment->Code_List_Of().Grid()));
    for (const char* cell : {"In_SHCD", "In_SHNAME", "In_SU", "In_TANKA", "In_KIN"})
        EXPECT_TRUE(inside(picture, ment, ment->control(cell, 0))) << cell;
    ment->unload();
    settle();

    // A credit slip of the closed month: read-only, with its lock caption.
    sql("UPDATE T_URIAGE SET KSHOHO = 1, CNCD = 1, HTDATE = '2010-02-10' WHERE DNO = " + std::to_string(own));
    Slip_Brows_Open(own);
    settle();
    pf::Screen* view = pf::Screen::find_screen("B_Slip_Brows_Jiten");
    ASSERT_NE(view, nullptr);
    const QImage shown = keep(view, "B_Slip_Brows_Jiten");
    EXPECT_TRUE(inside(shown, view, view->control("o_Tukisime")));
    view->unload();

    const std::int64_t relay = Store(Relay_Slip());
    Slip_Brows_Open(relay);
    settle();
    view = pf::Screen::find_screen("B_Slip_Brows_JFTD");
    ASSERT_NE(view, nullptr);
    keep(view, "B_Slip_Brows_JFTD");
    view->unload();
}

}  // namespace
