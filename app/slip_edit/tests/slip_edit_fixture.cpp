/*
 * Gives every test new DATA, OldDATA, Temp and JFTD files in its own temporary folder, points the
 * program's data path at them, fixes the clock and the shop's settings, and fills the master rows
 * the slip tests rely on. TearDown undoes this in turn: screens, pending deletes, databases, clock
 * and shared screen state. Own_Shop_Slip, Lines and Relay_Slip build slips as field sets and line
 * arrays. Store saves them through the entry's own Slip_Insert, and Open shows one on the
 * correction screen. text, set and visible go through control(), which fails the test when a named
 * control is missing.
 */
#include "slip_edit_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <chrono>

#include "app/core/data/database_paths.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/slip_edit/slip_ment.h"
#include "app/slip_entry/slip_insert.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"

namespace slip_edit_fixture {

namespace pf = platform::forms;
using namespace orvane;

// One application object serves the whole suite, made before any screen of any test.
void Slip_Edit::SetUpTestSuite() { pf::ensure_application(); }

void Slip_Edit::SetUp() {
    using testsupport::DatabaseFile;
    // New files for every test, so no test sees rows written by another.
    testsupport::use_new_databases(dir.path(),
                                   {DatabaseFile::Data, DatabaseFile::OldData, DatabaseFile::Temp, DatabaseFile::Jftd});
    data_path = Data_Mdb_Path;
    // The program's connection and sql() both use this one path, so sql() reads what the program
    // wrote.
    Ado_Conn_Data = Data_Mdb_Path;
    // "Today" is 15 March 2010, after the closed February, so 1 March 2010 is the first open day
    // the check tests use.
    platform::clock::set_now(platform::clock::DateTime{2010, 3, 15, 10, 0, 0});

    // The whole record is reset first, so no setting is left over from a previous test; at 0.05,
    // Own_Shop_Slip's subtotal of 1,500 carries the tax of 75 and the total of 1,575 it states.
    System_Rec = System_Record{};
    System_Rec.Kno = 1;
    System_Rec.Tax = 0.05;
    System_Rec.Taxkbn = 0;
    System_Rec.Skhoho = 0;
    System_Rec.SkhohoNm = "繰越請求";
    System_Rec.Kzhoho = 0;
    System_Rec.KzhohoNm = "伝票単位";
    System_Rec.GTDATE = std::chrono::year{2010} / 2 / 1;
    Slip_Save_Rec_Clear();
    {
        // The block ends this connection before the JFTD file is opened.
        platform::db::Database data(Data_Mdb_Path);
        // Customer 1 is the credit customer, whose collection, billing method and closing day
        // match what the check tests' credit() writes; customer 2 pays cash.
        data.execute(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSZIP, TSADDR, TSTEL1, TSTEL2, TSTEL3, KSHOHO, SKHOHO, KZHOHO, SIME, "
            "PTNNO) VALUES (1, '鈴木一郎', '060-0001', '札幌市中央区1', '011', '222', '3333', 1, 1, 1, 20, 1)");
        data.execute(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSADDR, KSHOHO, PTNNO) VALUES (2, '現金花子', '札幌市北区2', 0, 1)");
        data.execute(
            "INSERT INTO M_TODOKE (TDCD, TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3) "
            "VALUES (7, '山田花子', '060-0007', '札幌市北区7', '011', '777', '7777')");
        // Goods 12 is the code Lines gives its first line.
        data.execute("INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI, TANKA, KZKBN) VALUES (12, '花束Ａ', 2, 3000, 2)");
    }
    platform::db::Database jftd(Jftd_Mdb_Path);
    // Member shop 12345678 is the partner Relay_Slip names; any other code is unknown to the
    // check.
    jftd.execute(
        "INSERT INTO M_JFTD_MEIBO (会員店コード, 会員店名, 所在地住所, 注文配達店向け電話番号, FAX) "
        "VALUES ('12345678', '花のアトリエ', '東京都港区1', '03-1111-2222', '03-1111-3333')");
}

void Slip_Edit::TearDown() {
    // Screens are unloaded and their posted deletions carried out before the databases close, so
    // no widget outlives its connection.
    for (auto* s : pf::Screen::loaded_screens()) s->unload();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Close_Databases();
    // Clearing the fixed time gives later code the real clock again.
    platform::clock::set_now(std::nullopt);
    Active_Code_Field = nullptr;
    Active_Code_Label = nullptr;
    Set_Slip_Brows_View({});
}

std::string Slip_Edit::sql(const std::string& statement) const {
    // The final line break is dropped, so a single value compares directly with its text.
    return testsupport::without_last_line_break(testsupport::sqlite3(data_path, statement).out);
}

std::string Slip_Edit::sql_old(const std::string& statement) const {
    return testsupport::without_last_line_break(testsupport::sqlite3(OldData_Mdb_Path, statement).out);
}

// No destination or customer code is set, so a slip stored from this has neither.
Slip_Fields Slip_Edit::Own_Shop_Slip() {
    Slip_Fields f;
    for (auto [name, text] : {std::pair{"In_DENKBN", "0"},
                              {"In_HTTIME", "午前中"},
                              {"In_TDNAME", "山田花子"},
                              {"In_TDZIP", "060-0007"},
                              {"In_TDADDR", "札幌市北区7"},
                              {"In_TDTEL1", "011"},
                              {"In_TDTEL2", "777"},
                              {"In_TDTEL3", "7777"},
                              {"In_TDBIKO", "裏口"},
                              {"In_CNNAME", "通りすがり"},
                              {"In_KSHOHO", "0"},
                              {"In_HINSHU", "2"},
                              {"In_YOTO", "1"},
                              {"In_HINMEI", "お誕生日花束"},
                              {"In_ONO", "A-1"},
                              {"In_FDBUN", "おめでとう"},
                              {"In_BIKO", "急ぎ"},
                              {"In_SHOKEI", "1,500"},
                              {"In_TAX", "75"},
                              {"In_TOTAL", "1,575"}})
        f.set(name, text);
    f.set("In_HTDATE", 0, "10");
    f.set("In_HTDATE", 1, "3");
    f.set("In_HTDATE", 2, "20");
    f.set("In_TOKI", 0, "特記1");
    return f;
}

Meisai_Array Slip_Edit::Lines(int count) {
    Meisai_Array lines(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Meisai_Rec& m = lines[static_cast<std::size_t>(i)];
        m.SHCD = i == 0 ? "12" : "";
        m.SHNAME = "品" + std::to_string(i + 1);
        m.SU = 1;
        m.TANI = "2";
        m.TANKA = (i + 1) * 100;
        m.KIN = m.TANKA;
        m.KZKBN = "2";
    }
    return lines;
}

Slip_Fields Slip_Edit::Relay_Slip(int kind) {
    // The relay slip keeps every own-shop field and adds the relay amounts and partner 12345678;
    // kind goes into In_DENKBN.
    Slip_Fields f = Own_Shop_Slip();
    f.set("In_DENKBN", std::to_string(kind));
    f.set("In_JSU", "2");
    f.set("In_JTANI", "1");
    f.set("In_JKIN", "10,500");
    f.set("In_JTESU", "525");
    f.set("In_JSHOKEIHI", "300");
    f.set("In_JSHOKEI", "11,025");
    f.set("In_JTAX", "525");
    f.set("In_JTOTAL", "11,325");
    f.set("In_Youcd", "12345678");
    return f;
}

std::int64_t Slip_Edit::Store(const Slip_Fields& fields, const Meisai_Array& lines) {
    // Slip_Insert runs with both modes at 2, and the record is cleared after it, so nothing of the
    // insert reaches the check or screen under test.
    Slip_Save_Rec.Todoke_Mode = 2;
    Slip_Save_Rec.Tokuisaki_Mode = 2;
    const std::int64_t dno = Slip_Insert(fields, lines);
    Slip_Save_Rec_Clear();
    return dno;
}

B_Slip_Ment* Slip_Edit::Open(std::int64_t n) {
    Slip_Ment_Open(n);
    settle();
    return screen();
}

void Slip_Edit::settle() {
    // A fixed three rounds of event processing, so events posted while earlier ones are handled
    // run as well.
    for (int i = 0; i < 3; ++i) pf::do_events();
}

QWidget* Slip_Edit::control(std::string_view name, int index) const {
    B_Slip_Ment* s = screen();
    // A negative index asks for the control by name alone, a null screen gives null.
    QWidget* w = !s ? nullptr : index < 0 ? s->control(name) : s->control(name, index);
    EXPECT_NE(w, nullptr) << name << "(" << index << ")";
    return w;
}

std::string Slip_Edit::text(std::string_view name, int index) const {
    QWidget* w = control(name, index);
    return w ? pf::control_text(w) : std::string();
}

void Slip_Edit::set(std::string_view name, std::string_view value, int index) const {
    if (QWidget* w = control(name, index)) pf::set_control_text(w, value);
}

bool Slip_Edit::visible(std::string_view name, int index) const {
    QWidget* w = control(name, index);
    // Visibility is judged relative to the screen, which works while the screen is shown headless.
    return w && w->isVisibleTo(screen());
}

void Slip_Edit::Confirm(pf::DialogScript& script, int print) {
    script.act([print](QWidget& dialog) {
        // With print -1 the print choice is left as the dialog offers it; otherwise In_Pr(print)
        // is clicked before B1.
        if (print >= 0) pf::find_control_as<QRadioButton>(&dialog, "In_Pr", print)->click();
        pf::click_control(dialog, "B1");
    });
}

void Slip_Edit::Balloon(pf::DialogScript& script, std::string& message) {
    script.act([&message](QWidget& dialog) {
        // The text is read before the balloon is closed by its button.
        message = pf::control_text(pf::find_control(&dialog, "lblMessageCaption"));
        pf::click_control(dialog, "cmdButtons");
    });
}

void Slip_Edit::Click(const char* button) {
    // Needs the correction screen loaded, as screen() is dereferenced.
    pf::click_control(*screen(), button);
    settle();
}

}  // namespace slip_edit_fixture
