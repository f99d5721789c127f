/*
 * Shared setup and helpers for the relay order entry screen tests. SetUp seeds the relay fixture
 * with system settings, relay slips and master, postal and member rows through SQL, and TearDown
 * clears the global postal and focus state before the base teardown. open() shows the batch send
 * screen, clicks its Label1 and activates the order entry screen it loads. The field helpers all
 * go through `screen`, so open() must succeed first. Each input helper calls settle() so the
 * screen's handlers have run before the test checks anything.
 */
#include "app/relay/tests/slip_main_fixture.h"

#include <QApplication>

#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/records/zip_records.h"
#include "app/masters/zip_cities.h"
#include "app/relay/j_hachu_upload.h"
#include "platform/forms/box_control.h"
#include "platform/forms/control_text.h"
#include "platform/forms/simulate.h"

namespace relay_test {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;

namespace {

constexpr const char* kMasters = R"(
INSERT INTO M_TODOKE (TDCD, TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3) VALUES
 (5, '山田花子', '100-0001', '東京都千代田区千代田1-1', '03', '1234', '5678'),
 (6, '山田太郎', '160-0022', '東京都新宿区新宿2-2', '03', '9999', '5601'),
 (7, '横浜商会', '231-0861', '神奈川県横浜市中区元町3', '045', '1234', '5678');
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSZIP, TSADDR, TSTEL1, TSTEL2, TSTEL3, KSHOHO) VALUES
 (21, '鈴木商店', '115-0045', '東京都北区赤羽4-4', '03', '5555', '1200', 0),
 (22, '高橋工務店', '160-0022', '東京都新宿区新宿5-5', '03', '5555', '1299', 1);
INSERT INTO M_TANI (TANI, TANINM, JFLG) VALUES (8, 'ケース', 0);
INSERT INTO T_URIAGE (DNO, URKBN, UCHINO) VALUES (7002, 0, 7002);
)";

constexpr const char* kZip = R"(
INSERT INTO M_ZIP (ZIP, KEN, SHI, MACHI, ADDR, S, M, K) VALUES
 ('100-0000', '東京都', '千代田区', '', '東京都千代田区', 'ﾁﾖﾀﾞｸ', '', ''),
 ('100-0001', '東京都', '千代田区', '千代田', '東京都千代田区千代田', 'ﾁﾖﾀﾞｸ', 'ﾁﾖﾀﾞ', 'ﾁ'),
 ('160-0022', '東京都', '新宿区', '新宿', '東京都新宿区新宿', 'ｼﾝｼﾞｭｸｸ', 'ｼﾝｼﾞｭｸ', 'ｼ');
INSERT INTO M_JIGYOSHO (ZIP, ADDR, NAME) VALUES ('163-8001', '東京都新宿区西新宿２丁目８－１', '東京都庁');
INSERT INTO VER (Version) VALUES ('2009-04-30 00:00:00');
)";

constexpr const char* kMember = R"(
INSERT INTO M_JFTD_MEIBO (会員店コード, 会員店名, 所在地郵便番号, 所在地住所, 都市名, 都道府県,
                          注文配達店向け電話番号, FAX) VALUES
 ('12345', '花のアトリエ', '100-0001', '東京都千代田区千代田2-2', '千代田区', '東京都', '03-1111-2222', '03-1111-3333');
INSERT INTO VER (Version) VALUES ('2010-01-12');
)";

// A null widget gives an empty name.
std::string name_of(const QWidget* w) { return w ? w->objectName().toStdString() : std::string(); }

}  // namespace

void SlipMainTest::SetUp() {
    RelayTest::SetUp();
    System_Rec.JTESU = 525;
    System_Rec.Kshoho = 1;
    System_Rec.KshohoNm = "売掛";
    add_relay_slip(7001, "2010-01-11", 5000);
    // Slip 7003 is written to old_mdb() rather than the current data file.
    add_relay_slip(7003, "2009-06-11", 5000, {}, old_mdb());
    data_sql(kMasters);
    sql(pf / "DataBase" / "Zip.mdb", kZip);
    sql(pf / "DataBase" / "JFTD.mdb", kMember);
}

void SlipMainTest::TearDown() {
    // These records and Active_Code_Field are globals that outlive the screen, so they are reset
    // here or one test's lookups would carry into the next.
    Zip_Rec_Clear();
    Zip_Cities_Forget();
    Active_Code_Field = nullptr;
    RelayTest::TearDown();
}

J_Slip_Main* SlipMainTest::open() {
    J_Hachu_Upload_Show();
    auto* batch = qobject_cast<J_Hachu_Upload*>(pf::Screen::find_screen("J_Hachu_Upload"));
    EXPECT_NE(batch, nullptr);
    // EXPECT does not stop the test, so this returns early rather than using a null pointer.
    if (!batch) return nullptr;
    settle();
    sim::mouse_click(batch->Label1);
    settle();
    // Loaded() yields the order entry screen that the click opened; if it is null, the test fails
    // and null is returned.
    screen = J_Slip_Main::Loaded();
    EXPECT_NE(screen, nullptr);
    if (screen) {
        screen->activate();
        EXPECT_TRUE(sim::wait_active(screen));
        settle();
    }
    return screen;
}

QWidget* SlipMainTest::control(std::string_view name) const {
    QWidget* w = screen->control(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

std::string SlipMainTest::text(std::string_view name) const {
    QWidget* w = control(name);
    return w ? pf::control_text(w) : std::string();
}

void SlipMainTest::set(std::string_view name, std::string_view value) {
    if (QWidget* w = control(name)) pf::set_control_text(w, value);
}

// Walks up from the focused widget and stops at the screen. Focus outside the screen, or on no
// BoxControl, therefore yields "".
std::string SlipMainTest::focused() const {
    // The input controls hand the focus to their inner box.
    for (QWidget* w = QApplication::focusWidget(); w && w != screen; w = w->parentWidget())
        if (qobject_cast<pf::BoxControl*>(w)) return name_of(w);
    return {};
}

void SlipMainTest::focus(std::string_view name) {
    QWidget* w = control(name);
    // ASSERT returns from this void helper, so setFocus is never reached on null.
    ASSERT_NE(w, nullptr);
    w->setFocus(Qt::MouseFocusReason);
    settle();
}

void SlipMainTest::type(std::string_view keys) {
    bool ascii = true;
    // Any byte with its top bit set marks a multi-byte UTF-8 text. "56" is sent as key clicks,
    // while "町名" is committed as input-method text.
    for (char c : keys) ascii = ascii && (c & 0x80) == 0;
    if (ascii)
        sim::type_text(nullptr, keys);
    else
        sim::commit_text(nullptr, keys);
    settle();
}

void SlipMainTest::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    sim::key_click(nullptr, key, modifiers);
    settle();
}

void SlipMainTest::enter_field(std::string_view name, std::string_view keys) {
    focus(name);
    type(keys);
    press(Qt::Key_Return);
}

void SlipMainTest::error_box(pf::DialogScript& script, std::string* message, QRect* where) {
    // Queues one action for the next dialog. The message pointer must be non-null.
    script.act([message, where](QWidget& box) {
        EXPECT_EQ(box.objectName(), QStringLiteral("MSG_Err_Dialog"));
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            *message = label->text().toStdString();
        if (where) *where = box.geometry();
        // The error box's only button is clicked by its plain name, which closes it.
        pf::click_control(box, "cmdButtons");
    });
}

void SlipMainTest::question(pf::DialogScript& script, int button, std::string* message) {
    script.act([button, message](QWidget& box) {
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            *message = label->text().toStdString();
        // Buttons are indexed from zero, so button 1 ("はい") clicks "cmdButtons(0)" and button 2
        // clicks "cmdButtons(1)".
        pf::click_control(box, "cmdButtons(" + std::to_string(button - 1) + ")");
    });
}

}  // namespace relay_test
