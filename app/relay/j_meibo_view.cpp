/*
 * Builds and runs the member detail screen. The constructor lays out the read-only member fields,
 * the four-option mark frame with its comment box, and the bottom bar. Form_Load then fills them
 * from the M_JFTD_MEIBO row of Meibo_Kcd and from the member's J_MEMO mark, and closes the screen
 * when no row matches. The save button writes the mark through J_Memo_Save against shown_memo_ and
 * refreshes an open directory's grid. The select button copies five values into named controls of
 * Meibo_Rec.Caller_Form, closes this screen and the directory, and brings the caller back.
 */
#include "app/relay/j_meibo_view.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/core/data/database_paths.h"
#include "app/core/messages/changed_since.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/relay_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/list_routines.h"
#include "app/core/values/value_routines.h"
#include "app/masters/center_on_owner.h"
#include "app/relay/j_meibo.h"
#include "app/relay/j_memo.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/fonts.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/message_box.h"
#include "platform/forms/multi_line_text_box.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;
namespace db = platform::db;

namespace {

// Client size in twips. The constructor applies it and then fixes the window to it.
constexpr int Width_Twips = 13185;
constexpr int Height_Twips = 7455;
constexpr pf::OleColor Background = 0xE0E0E0;
constexpr pf::OleColor Blue = 0xFF0000;

// One radio option of the mark frame: its caption, its text colour, and its left offset in twips
// inside Frame1.
struct Mark_Option {
    const char* caption;
    pf::OleColor fore;
    int left;
};
// By COLOR value: 白 stands at the right end of the frame.
constexpr Mark_Option Mark_Options[] = {
    {"白", 0x000000, 2940}, {"水色", 0x808000, 30}, {"ﾋﾟﾝｸ", 0xFF00FF, 1040}, {"緑", 0x00C000, 2050}};

// Adds a caption at a twip position and sizes it to its text. A colour of 0 sets no foreground at
// all, so the label keeps the inherited one.
QLabel* caption(QWidget* parent, const char* text, int left, int top, pf::OleColor color = 0) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    pf::move_twips(label, left, top);
    if (color) pf::set_foreground(label, color);
    label->adjustSize();
    return label;
}

// Creates a single-line field 315 twips high. It is disabled, so the member's data can be read
// here but not edited.
InText* shown_text(QWidget* parent, const char* name, int left, int top, int width, int characters) {
    auto* field = new InText(parent);
    pf::name_control(field, name);
    field->Set_MaxLength(characters);
    field->Set_Enabled(false);
    pf::set_geometry_twips(field, left, top, width, 315);
    return field;
}

// Creates a read-only multi-line box whose vertical scroll bar is always shown. It holds
// addresses, delivery areas, hours and closing days, which can run past the box's height.
pf::MultiLineTextBox* shown_box(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* box = new pf::MultiLineTextBox(parent);
    pf::name_control(box, name);
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pf::set_geometry_twips(box, left, top, width, height);
    return box;
}

// Every member column passes through Trim_Text before it is shown.
std::string text_of(const db::Row& row, const char* column) { return Trim_Text(row.text(column)); }

}  // namespace

// CustomizeWindowHint with only the title hint leaves the window without the usual caption
// buttons. The screen is therefore left through B3 (close) or B1 (select). The layout is built
// here; the data arrives later, in Form_Load.
J_Meibo_View::J_Meibo_View()
    : Screen("J_Meibo_View", nullptr,
             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral(" 組合員詳細"));
    pf::resize_twips(this, Width_Twips, Height_Twips);
    // Locks the window to the size resize_twips just gave, so the twip layout cannot be stretched.
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, Background);
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    build_fields();
    build_mark();
    build_bar();
}

// The left column holds the member's code, name, area, addresses and numbers. The right column,
// from 6270 twips, holds the delivery areas, business hours and closing days.
void J_Meibo_View::build_fields() {
    caption(this, "店コード", 135, 180);
    In_CD = shown_text(this, "In_CD", 1200, 150, 945, 6);
    In_CD->Set_Alignment(1);
    In_Kkbn = shown_text(this, "In_Kkbn", 4650, 150, 1275, 0);
    In_Kkbn->Set_ForeColor(0x0000FF);
    In_Kkbn->Set_Alignment(2);
    caption(this, "会員店名", 135, 540);
    In_Tenmei = shown_text(this, "In_Tenmei", 1200, 510, 4725, 100);
    caption(this, "地　　区", 135, 1020);
    // 中コード uses the numeric field type, limited to two characters.
    In_Chu = new In_Numeric(this);
    pf::name_control(In_Chu, "In_Chu");
    In_Chu->Set_MaxLength(2);
    In_Chu->Set_Enabled(false);
    pf::set_geometry_twips(In_Chu, 1200, 990, 405, 315);
    In_Chiku = shown_text(this, "In_Chiku", 1650, 990, 2895, 50);
    caption(this, "都　　市", 135, 1380);
    In_Tosi = shown_text(this, "In_Tosi", 1200, 1350, 3345, 50);
    caption(this, "所在地", 135, 1770);
    caption(this, "〒", 930, 1770);
    In_Zip1 = shown_text(this, "In_Zip1", 1200, 1740, 1155, 8);
    caption(this, "住所", 630, 2130);
    In_Addr1 = shown_box(this, "In_Addr1", 1200, 2100, 4755, 615);
    caption(this, "郵送先", 135, 2850);
    caption(this, "〒", 930, 2850);
    In_Zip2 = shown_text(this, "In_Zip2", 1200, 2820, 1155, 8);
    caption(this, "住所", 630, 3240);
    In_Addr2 = shown_box(this, "In_Addr2", 1200, 3210, 4755, 615);
    caption(this, "代表TEL", 135, 4020);
    In_Tel1 = shown_text(this, "In_Tel1", 1200, 3990, 2715, 30);
    caption(this, "連絡用TEL", 135, 4380);
    In_Tel2 = shown_text(this, "In_Tel2", 1200, 4350, 2715, 30);
    caption(this, "FAX", 135, 4740);
    In_Fax = shown_text(this, "In_Fax", 1200, 4710, 2715, 30);
    caption(this, "取扱品目", 135, 5160);
    In_Hinmoku = shown_text(this, "In_Hinmoku", 1200, 5130, 2715, 30);

    // The captions for free delivery area, business hours and closing day are drawn in Blue. The
    // paid delivery area caption keeps the default colour.
    caption(this, "無料配達地域", 6270, 90, Blue);
    In_Muryo = shown_box(this, "In_Muryo", 6270, 330, 6825, 1395);
    caption(this, "有料配達地域", 6270, 1770);
    In_Yuryo = shown_box(this, "In_Yuryo", 6270, 2010, 6825, 1395);
    caption(this, "営業時間", 6270, 3450, Blue);
    In_Eigyo1 = shown_box(this, "In_Eigyo1", 6270, 3690, 6825, 1005);
    In_Eigyo2 = shown_box(this, "In_Eigyo2", 6270, 4740, 6825, 1005);
    caption(this, "定休日", 6270, 5820, Blue);
    In_Teikyu = shown_box(this, "In_Teikyu", 6270, 6060, 6825, 885);

    // L_Todoke stays empty unless load_member finds a delivery destination in Meibo_Rec.
    L_Todoke = new QLabel(this);
    pf::name_control(L_Todoke, "L_Todoke");
    pf::set_geometry_twips(L_Todoke, 8160, 60, 4875, 225);
}

// Creates the options in Mark_Options order, so index i of i_Color is the COLOR value stored in
// J_MEMO. The left offsets place index 0 (白) at the right end of the frame. All four options use a
// bold copy of the screen font.
void J_Meibo_View::build_mark() {
    caption(this, "背景色とｺﾒﾝﾄ", 135, 5640);
    auto* frame = new QFrame(this);
    pf::name_control(frame, "Frame1");
    pf::set_geometry_twips(frame, 1620, 5610, 4065, 375);
    QFont bold = font();
    bold.setBold(true);
    for (std::size_t i = 0; i < i_Color.size(); ++i) {
        const Mark_Option& o = Mark_Options[i];
        auto* option = new QRadioButton(QString::fromUtf8(o.caption), frame);
        pf::name_control(option, "i_Color", static_cast<int>(i));
        option->setFont(bold);
        pf::set_foreground(option, o.fore);
        pf::set_geometry_twips(option, o.left, 45, 1000, 285);
        i_Color[i] = option;
    }
    // White is checked from the start, so a member with no J_MEMO row still shows a checked
    // option. show_memo replaces it with the stored colour.
    i_Color[0]->setChecked(true);
    i_Memo = new pf::MultiLineTextBox(this);
    pf::name_control(i_Memo, "i_Memo");
    // Limits the box to the same character count that J_Memo_Save cuts the comment to.
    i_Memo->set_max_length(J_Memo_Comment_Characters);
    pf::set_geometry_twips(i_Memo, 120, 6000, 5865, 945);
}

// The black strip along the bottom carries the save button, a hint label, and the select and close
// buttons. The save button is a plain QPushButton and is kept in B2.
void J_Meibo_View::build_bar() {
    auto* bar = new QFrame(this);
    pf::name_control(bar, "Picture1");
    bar->setAutoFillBackground(true);
    pf::set_background(bar, 0x000000);
    pf::set_geometry_twips(bar, 0, 7020, 13215, 435);
    auto* save = new QPushButton(QStringLiteral("背景色とｺﾒﾝﾄの登録"), this);
    pf::name_control(save, "B2");
    pf::set_geometry_twips(save, 30, 7050, 2145, 405);
    B2 = save;
    auto* note = new QLabel(QStringLiteral("配達地域・定休日を確認してこの会員店でよければ⇒"), this);
    pf::set_foreground(note, 0xFFFFFF);
    pf::set_geometry_twips(note, 4545, 7140, 5475, 240);
    note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    B1 = new pf::PictureButton(QStringLiteral("選択"), this);
    pf::name_control(B1, "B1");
    B1->setToolTip(QStringLiteral("この相手店を選択します"));
    pf::set_geometry_twips(B1, 10080, 7050, 1785, 405);
    B3 = new pf::PictureButton(QStringLiteral("閉じる"), this);
    pf::name_control(B3, "B3");
    pf::set_geometry_twips(B3, 11880, 7050, 1275, 405);

    connect(B1, &QPushButton::clicked, this, [this] { B1_Click(); });
    connect(save, &QPushButton::clicked, this, [this] { B2_Click(); });
    // Close unloads only this screen; the directory and the calling screen are left as they are.
    connect(B3, &QPushButton::clicked, this, [this] { unload(); });
}

// If the query throws, the error is logged and shown, and found_ is forced false. In that case,
// and when load_member finds no row, the screen unloads itself. J_Meibo_View_Show sees this
// through is_unloaded.
void J_Meibo_View::Form_Load() {
    try {
        load_member();
    } catch (const std::exception& e) {
        platform::log::write("relay", std::string("J_Meibo_View: ") + e.what());
        pf::message_box("会員を読めませんでした。\r\n" + Error_Description(e, "relay"), pf::MsgButtons::Ok, "エラー",
                        pf::MsgIcon::Exclamation);
        found_ = false;
    }
    if (!found_) unload();
}

// Looks up the member by Meibo_Kcd in Jftd_Db and uses only the first row. With no row it returns
// early, leaving found_ false and every field empty.
void J_Meibo_View::load_member() {
    db::Rows rows = Jftd_Db().query(R"(SELECT * FROM M_JFTD_MEIBO WHERE "会員店コード" = ?)", {Meibo_Kcd});
    if (!rows.next()) return;
    found_ = true;
    const db::Row& r = rows.row();
    In_CD->Set_Text(text_of(r, "会員店コード"));
    In_Kkbn->Set_Text(text_of(r, "会員区分"));
    In_Tenmei->Set_Text(text_of(r, "会員店名"));
    In_Chu->Set_Text(text_of(r, "中コード"));
    In_Chiku->Set_Text(text_of(r, "地区"));
    In_Tosi->Set_Text(text_of(r, "都市名"));
    In_Zip1->Set_Text(text_of(r, "所在地郵便番号"));
    In_Addr1->setText(QString::fromStdString(text_of(r, "所在地住所")));
    In_Zip2->Set_Text(text_of(r, "郵送先郵便番号"));
    In_Addr2->setText(QString::fromStdString(text_of(r, "郵送先住所")));
    In_Tel1->Set_Text(text_of(r, "代表電話番号"));
    In_Tel2->Set_Text(text_of(r, "注文配達店向け電話番号"));
    In_Fax->Set_Text(text_of(r, "FAX"));
    In_Hinmoku->Set_Text(text_of(r, "取扱品目"));
    In_Muryo->setText(QString::fromStdString(text_of(r, "無料配達地域")));
    In_Yuryo->setText(QString::fromStdString(text_of(r, "有料配達地域")));
    In_Eigyo1->setText(QString::fromStdString(text_of(r, "営業時間1")));
    In_Eigyo2->setText(QString::fromStdString(text_of(r, "営業時間2")));
    In_Teikyu->setText(QString::fromStdString(text_of(r, "定休日")));

    // The mark is read from Data_Db, a different database from the one the member row came from.
    show_memo(J_Memo_Read(Meibo_Kcd));

    // A destination that trims to empty leaves the label blank.
    const std::string destination = Trim_Text(Meibo_Rec.Todoke_Addr);
    if (!destination.empty()) L_Todoke->setText(QString::fromStdString("お届け先は " + destination));
}

// Stores the memo as shown_memo_ first, so the next save is compared against exactly what is on
// screen. A colour outside 0 to 3, for example 7, checks no option and leaves the previous one
// checked.
void J_Meibo_View::show_memo(const J_Memo& memo) {
    shown_memo_ = memo;
    if (memo.color >= 0 && memo.color < static_cast<int>(i_Color.size()))
        i_Color[static_cast<std::size_t>(memo.color)]->setChecked(true);
    i_Memo->setText(QString::fromStdString(memo.comment));
}

// Saves over the mark the screen showed. A mark another terminal stored
// since is shown to the shop, who writes over it (the answer holds for that
// mark only) or keeps it, which the screen then shows. True when saved.
bool J_Meibo_View::save_memo(const J_Memo& memo) {
    // Each pass tries to save over shown_memo_. On a conflict, the shop's answer applies only to
    // the mark just read. Yes makes that mark the new baseline and retries, so a further change by
    // another terminal in between brings the question up again.
    for (;;) {
        const J_Memo_Saved saved = J_Memo_Save(Meibo_Kcd, shown_memo_, memo);
        if (saved.saved) {
            shown_memo_ = saved.stored;
            return true;
        }
        const J_Memo& other = saved.stored;
        // An out-of-range stored colour is named as 白 in the question.
        const std::size_t color = other.color >= 0 && other.color < static_cast<int>(std::size(Mark_Options))
                                      ? static_cast<std::size_t>(other.color)
                                      : 0;
        const std::string question = Done_Since_Message("この会員店の背景色とｺﾒﾝﾄ", "変更され") +
                                     "\r\n現在の登録: " + std::string(Mark_Options[color].caption) +
                                     (other.comment.empty() ? "" : "　" + other.comment) + "\r\n\r\n上書きしますか？";
        // The hourglass is turned off while the question waits for the shop, and back on for the
        // retry.
        pf::set_hourglass(false);
        // はい writes over the other terminal's mark: Enter answers いいえ.
        const bool over =
            pf::message_box(question, pf::MsgButtons::YesNo, "確認", pf::MsgIcon::Question, 2) == pf::MsgResult::Yes;
        pf::set_hourglass(true);
        if (!over) {
            show_memo(other);
            return false;
        }
        shown_memo_ = other;
    }
}

// The button is disabled during the save. The first checked option gives the colour; if none is
// checked, the colour stays 0. The directory grid is reloaded whether save_memo saved or the shop
// kept the other terminal's mark.
void J_Meibo_View::B2_Click() {
    pf::HourglassScope wait;
    i_Memo->setFocus();
    B2->setEnabled(false);
    J_Memo memo;
    for (std::size_t i = 0; i < i_Color.size(); ++i)
        if (i_Color[i]->isChecked()) {
            memo.color = static_cast<int>(i);
            break;
        }
    memo.comment = Trim_Text(i_Memo->text().toStdString());
    try {
        save_memo(memo);
        // Reloads an open directory's grid through List_RowSet, so its colour marks and comments
        // follow the stored state.
        if (auto* directory = qobject_cast<J_MEIBO*>(pf::Screen::find_screen("J_MEIBO")))
            List_RowSet(*directory->Data1, *directory->vaSpread1, 0);
    } catch (const std::exception& e) {
        platform::log::write("relay", std::string("J_Meibo_View save: ") + e.what());
        // The hourglass is cleared before the error message appears.
        pf::set_hourglass(false);
        pf::message_box("背景色とｺﾒﾝﾄを登録できませんでした。\r\n" + Error_Description(e, "relay"), pf::MsgButtons::Ok,
                        "エラー", pf::MsgIcon::Exclamation);
    }
    // The button is re-enabled on both the success and the failure path.
    B2->setEnabled(true);
}

// Copies the code, name, location address, contact phone (注文配達店向け電話番号, not 代表電話番号) and fax into
// the caller's controls, found by name. Each copy runs under Ignore_Failure, so a caller lacking
// one name still receives the others.
void J_Meibo_View::B1_Click() {
    // With no caller, nothing is copied, but this screen and the directory are still closed.
    QWidget* caller = Meibo_Rec.Caller_Form.data();
    if (caller) {
        const std::pair<const char*, std::string> values[] = {
            {"In_Youcd", In_CD->Text()},
            {"o_Younm", In_Tenmei->Text()},
            {"o_Youaddr", Trim_Text(In_Addr1->text().toStdString())},
            {"o_Youtel", In_Tel2->Text()},
            {"o_Youfax", In_Fax->Text()},
        };
        for (const auto& [name, value] : values)
            Ignore_Failure([&, name = name, value = value] {
                QWidget* control = pf::find_control(caller, name);
                if (!control) throw std::runtime_error(std::string("the calling screen has no ") + name);
                pf::set_control_text(control, Trim_Text(value));
            });
    }
    // Unloads this detail screen first, then the directory. Only after that is the caller shown
    // and activated.
    unload();
    if (auto* directory = pf::Screen::find_screen("J_MEIBO")) directory->unload();
    if (caller) {
        caller->show();
        if (auto* screen = qobject_cast<pf::Screen*>(caller)) screen->activate();
    }
}

// Centers the screen on its owner, then load() runs Form_Load. When the member is not found the
// screen is already unloaded and nothing is shown; otherwise it runs modally.
void J_Meibo_View_Show() {
    auto* view = new J_Meibo_View;
    Center_On_Owner(view);
    view->load();
    if (view->is_unloaded()) return;
    view->show_modal();
}

}  // namespace orvane
