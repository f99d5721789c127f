/*
 * Fixture for the slip-entry screen tests. SetUp gives each test fresh databases in a temporary
 * folder, a fixed clock, shop settings and three goods plus whatever Seed adds, then shows the
 * screen and waits for it to become active. The helpers find controls by name and optional index,
 * read their text or the focused box, and drive focus and keys; each ends with settle, so queued
 * handlers have run before the test checks anything. TearDown unloads each loaded screen, flushes
 * deferred deletes, closes the databases and clears the clock and the active code pointers, so the
 * next test starts clean.
 */
#include "slip_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

#include "app/core/data/database_paths.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "platform/clock/clock.h"
#include "platform/forms/application.h"
#include "platform/forms/box_control.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/simulate.h"
#include "testsupport/shop/shop_folder.h"

namespace slip_fixture {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;

void Slip_Screen::SetUpTestSuite() { pf::ensure_application(); }

void Slip_Screen::SetUp() {
    using testsupport::DatabaseFile;
    testsupport::use_new_databases(dir.path(), {DatabaseFile::Data, DatabaseFile::Temp, DatabaseFile::Jftd});
    Ado_Conn_Data = Data_Mdb_Path;
    // Fixed "today", so dates derived from it are the same on each run.
    platform::clock::set_now(platform::clock::DateTime{2010, 3, 15, 10, 0, 0});

    System_Rec = System_Record{};
    System_Rec.Tax = 0.05;
    System_Rec.Taxkbn = 0;
    System_Rec.INITKZKBN = 2;
    System_Rec.Kshoho = 0;
    System_Rec.KshohoNm = "現金";
    System_Rec.Skhoho = 0;
    System_Rec.SkhohoNm = "繰越請求";
    System_Rec.Kzhoho = 0;
    System_Rec.KzhohoNm = "伝票単位";
    System_Rec.JTESU = 525;

    {
        platform::db::Database data(Data_Mdb_Path);
        // Goods of the code-list cases, one with a price, one without.
        data.execute("INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI, TANKA, KZKBN) VALUES (5, 'バラ', 5, 300, 0)");
        data.execute("INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI, TANKA, KZKBN) VALUES (12, '花束Ａ', 2, 3000, 2)");
        data.execute("INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI, TANKA, KZKBN) VALUES (100, '鉢物', 3, 0, 2)");
        // Seed writes through the same open handle, and the block closes it before the screen is
        // created and reads the masters.
        Seed(data);
    }

    slip = new B_Slip_Main;
    slip->show_modeless();
    slip->activate();
    // A fatal failure here ends SetUp, and gtest then skips the test body.
    ASSERT_TRUE(sim::wait_active(slip));
    settle();
}

void Slip_Screen::TearDown() {
    for (auto* s : pf::Screen::loaded_screens()) s->unload();
    settle();
    // Destroys the screens unloaded above before their databases close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Close_Databases();
    platform::clock::set_now(std::nullopt);
    Active_Code_Field = nullptr;
    Active_Code_Label = nullptr;
}

void Slip_Screen::settle() {
    // Several rounds, so an event posted while another is handled also runs.
    for (int i = 0; i < 3; ++i) pf::do_events();
}

QWidget* Slip_Screen::control(std::string_view name, int index) const {
    // A negative index asks for the unindexed control.
    QWidget* w = index < 0 ? slip->control(name) : slip->control(name, index);
    // EXPECT rather than ASSERT: the caller gets nullptr and the message names the control, e.g.
    // "In_SHCD(2)".
    EXPECT_NE(w, nullptr) << name << "(" << index << ")";
    return w;
}

In_Numeric* Slip_Screen::numeric(std::string_view name, int index) const {
    return qobject_cast<In_Numeric*>(control(name, index));
}

std::string Slip_Screen::text(std::string_view name, int index) const {
    QWidget* w = control(name, index);
    return w ? pf::control_text(w) : std::string();
}

std::string Slip_Screen::focused() const {
    // The input controls hand the focus to their inner box.
    for (QWidget* w = QApplication::focusWidget(); w && w != slip; w = w->parentWidget()) {
        if (qobject_cast<pf::BoxControl*>(w)) return w->objectName().toStdString();
    }
    return {};
}

void Slip_Screen::focus(std::string_view name, int index) {
    QWidget* w = control(name, index);
    ASSERT_NE(w, nullptr);
    w->setFocus(Qt::MouseFocusReason);
    settle();
}

void Slip_Screen::type(std::string_view name, int index, std::string_view keys) {
    focus(name, index);
    QWidget* w = control(name, index);
    if (auto* box = qobject_cast<pf::BoxControl*>(w)) {
        // Everything is selected on focus; typing replaces it. Japanese
        // comes through the input method.
        const bool ascii = std::all_of(keys.begin(), keys.end(), [](char c) { return (c & 0x80) == 0; });
        if (ascii)
            sim::type_text(box->Input_Area(), keys);
        else
            sim::commit_text(box->Input_Area(), keys);
    }
    settle();
}

void Slip_Screen::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    sim::key_click(nullptr, key, modifiers);
    settle();
}

}  // namespace slip_fixture
