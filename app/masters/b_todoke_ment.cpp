#include "app/masters/b_todoke_ment.h"

#include <QLabel>
#include <exception>

#include "app/core/data/database_paths.h"
#include "app/core/messages/changed_since.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/records/customer_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "app/masters/address_block.h"
#include "app/masters/center_on_owner.h"
#include "app/masters/master_refused.h"
#include "app/masters/todoke_load.h"
#include "app/masters/todoke_save.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/message_box.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;
namespace db = platform::db;

namespace {

constexpr int kWidth = 5985, kHeight = 3825;
constexpr int kCaptionLeft = 90, kCaptionWidth = 900;
constexpr int kFieldLeft = 1020, kFieldWidth = 4860;
constexpr int kRowHeight = 330;
constexpr int kBarTop = 3225;
constexpr pf::OleColor kRequired = 0x000000FF;

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Field text goes through Value, so a null text becomes an empty string.
std::string trimmed(const pf::BoxControl* field) { return Value_Text(Null_Conv(Value(field->Text()), std::string())); }

}  // namespace

B_Todoke_Ment::B_Todoke_Ment()
    : Screen("B_Todoke_Ment", Main_Frame::Loaded(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    pf::resize_twips(this, kWidth, kHeight);
    // The size is fixed at the twips size set just above.
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, pf::rgb(224, 224, 224));
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));
    build_fields();
    build_buttons();
    connect_events();
    // The tab order runs through the entry fields, then the buttons, and ends at the
    // address-search button.
    set_tab_order(
        {In_TDCD, In_TDNAME, In_TDZIP, In_TDADDR, In_TDTEL1, In_TDTEL2, In_TDTEL3, In_TDBIKO, B1, B2, B4, TZsrc});
}

// ---- layout ---------------------------------------------------------------

void B_Todoke_Ment::build_fields() {
    auto caption = [this](const char* text, int top, bool required = false) {
        auto* label = new QLabel(qtext(text), this);
        // Only the name caption is drawn in kRequired, matching the one field B1_Click insists on.
        if (required) pf::set_foreground(label, kRequired);
        pf::set_geometry_twips(label, kCaptionLeft, top, kCaptionWidth, kRowHeight);
    };
    auto numeric = [this](const char* name, int left, int top, int width, int digits) {
        auto* field = new In_Numeric(this);
        pf::name_control(field, name);
        field->Set_MaxLength(digits);
        pf::set_geometry_twips(field, left, top, width, kRowHeight);
        return field;
    };
    auto multi = [this](const char* name, int top, int height) {
        auto* field = new InText_Multi(this);
        pf::name_control(field, name);
        field->Set_MaxLength(120);
        field->Set_IMEMode(4);  // hiragana
        pf::set_geometry_twips(field, kFieldLeft, top, kFieldWidth, height);
        return field;
    };

    caption("コ ー ド", 90);
    // A registered code allows at most 6 digits.
    In_TDCD = numeric("In_TDCD", kFieldLeft, 90, 1000, 6);
    L_Tdcd = new QLabel(QStringLiteral("←指定しなければ自動採番します。"), this);
    pf::name_control(L_Tdcd, "L_Tdcd");
    pf::set_geometry_twips(L_Tdcd, kFieldLeft + 1080, 90, kFieldWidth - 1080, kRowHeight);

    caption("氏　　名", 480, true);
    In_TDNAME = multi("In_TDNAME", 480, 570);

    caption("〒", 1110);
    In_TDZIP = new InText(this);
    pf::name_control(In_TDZIP, "In_TDZIP");
    In_TDZIP->Set_MaxLength(8);
    In_TDZIP->Set_IMEMode(3);  // off
    pf::set_geometry_twips(In_TDZIP, kFieldLeft, 1110, 1100, kRowHeight);
    TZsrc = new pf::PictureButton(QStringLiteral("検"), this);
    pf::name_control(TZsrc, "TZsrc");
    TZsrc->setToolTip(QStringLiteral("住所を検索します"));
    pf::set_geometry_twips(TZsrc, kFieldLeft + 1140, 1110, 360, kRowHeight);

    caption("住　　所", 1500);
    In_TDADDR = multi("In_TDADDR", 1500, 570);

    caption("T E L", 2130);
    In_TDTEL1 = numeric("In_TDTEL1", kFieldLeft, 2130, 800, 5);
    In_TDTEL2 = numeric("In_TDTEL2", kFieldLeft + 960, 2130, 800, 5);
    In_TDTEL3 = numeric("In_TDTEL3", kFieldLeft + 1920, 2130, 800, 5);
    for (In_Numeric* part : {In_TDTEL1, In_TDTEL2, In_TDTEL3}) part->Set_Alignment(0);
    // The two dashes fill the 160-twip gaps between the telephone parts. For example, the first
    // part ends at 1020+800 = 1820, the dash covers 1820–1980, and the second part starts at
    // 1020+960 = 1980.
    for (int i = 0; i < 2; ++i) {
        auto* dash = new QLabel(QStringLiteral("-"), this);
        dash->setAlignment(Qt::AlignCenter);
        pf::set_geometry_twips(dash, kFieldLeft + 800 + i * 960, 2130, 160, kRowHeight);
    }

    caption("備　　考", 2520);
    In_TDBIKO = multi("In_TDBIKO", 2520, 570);

    // Every field starts empty; only a correction fills them, in load_destination.
    for (pf::BoxControl* field : std::initializer_list<pf::BoxControl*>{In_TDCD, In_TDNAME, In_TDZIP, In_TDADDR,
                                                                        In_TDTEL1, In_TDTEL2, In_TDTEL3, In_TDBIKO})
        field->Set_Text("");
}

void B_Todoke_Ment::build_buttons() {
    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, pf::rgb(0, 0, 0));
    pf::set_geometry_twips(bar, 0, kBarTop, kWidth, kHeight - kBarTop);
    auto button = [this](const char* caption, const char* name, int left) {
        auto* b = new pf::PictureButton(qtext(caption), this);
        pf::name_control(b, name);
        pf::set_geometry_twips(b, left, kBarTop + 60, 1200, kHeight - kBarTop - 120);
        return b;
    };
    B1 = button("登録", "B1", 60);
    B2 = button("削除", "B2", 1320);
    B4 = button("戻る", "B4", kWidth - 1260);
}

void B_Todoke_Ment::connect_events() {
    // The code takes the next free number at the save: it looks nothing up.
    address_ =
        new Address_Block(this, Todoke_Block_Names(),
                          {.browser_focus = Address_Block_Options::Browser_Focus::Address, .trim_current = true});
    connect(B1, &QPushButton::clicked, this, &B_Todoke_Ment::B1_Click);
    connect(B2, &QPushButton::clicked, this, &B_Todoke_Ment::B2_Click);
    // B4 leaves Found untouched, so the list does not refresh after a plain return.
    connect(B4, &QPushButton::clicked, this, [this] { unload(); });
}

// ---- load -----------------------------------------------------------------

void B_Todoke_Ment::Form_Load() {
    setEnabled(false);
    Center_On_Owner(this);
    // In correction the code is locked and its auto-number hint hidden; only correction keeps the
    // delete button.
    if (Todoke_Rec.Edit_Mode == 1) {
        setWindowTitle(QStringLiteral(" 届け先訂正・削除"));
        In_TDCD->setEnabled(false);
        L_Tdcd->hide();
        load_destination();
    } else {
        setWindowTitle(QStringLiteral(" 届け先登録"));
        B2->hide();
        L_Tdcd->show();
    }
    setEnabled(true);
    (Todoke_Rec.Edit_Mode == 1 ? static_cast<QWidget*>(In_TDNAME) : In_TDCD)->setFocus();
}

void B_Todoke_Ment::load_destination() {
    In_TDCD->Set_Text(std::to_string(Todoke_Rec.TDCD));
    // A destination deleted before this read is not opened (B_Todoke_Ment_Show);
    // one deleted after it is refused at the save.
    try {
        // shown_ records the destination as it is now, so a later save or delete can be refused if
        // another terminal changed it meanwhile.
        shown_ = Todoke_As_Shown_Read(Data_Db(), Todoke_Rec.TDCD);
        for (const db::Row& r : Data_Db().query("SELECT * FROM M_TODOKE WHERE TDCD = ?", {Todoke_Rec.TDCD})) {
            auto text = [&r](const char* column) {
                return Value_Text(Null_Conv(From_Db(r.value(column)), std::string()));
            };
            In_TDNAME->Set_Text(text("TDNAME"));
            In_TDZIP->Set_Text(text("TDZIP"));
            In_TDADDR->Set_Text(text("TDADDR"));
            In_TDTEL1->Set_Text(text("TDTEL1"));
            In_TDTEL2->Set_Text(text("TDTEL2"));
            In_TDTEL3->Set_Text(text("TDTEL3"));
            In_TDBIKO->Set_Text(text("TDBIKO"));
            // Characters the slips print as stand-ins are told, as the boxes
            // tell what they refuse.
            Address_Stand_Ins_Tell(
                this,
                {"", text("TDNAME"), text("TDZIP"), text("TDADDR"), {text("TDTEL1"), text("TDTEL2"), text("TDTEL3")}});
        }
    } catch (const std::exception&) {
        // On a read failure the clerk is told, and the dialog stays open with whatever fields were
        // already filled.
        tell("届け先を読めませんでした。しばらくしてから開き直して下さい。");
    }
}

// ---- save and delete ------------------------------------------------------

void B_Todoke_Ment::tell(const char* message, QWidget* field) {
    std::string text = message;
    // Every message is placed above B1; a given field also gets focus so the clerk lands on the
    // cause.
    Err_Dialog_Show(text, B1, Place_Above_Left_Aligned);
    if (field) field->setFocus();
}

std::int64_t B_Todoke_Ment::typed_code() const {
    // For example, blank gives 0, 42 gives 42 and -5 gives 0, so only a positive code is
    // registered as typed.
    if (Is_Blank(Value(In_TDCD->Text()))) return 0;
    // Code 0 stands for "no registered destination" on the slips: it, and
    // anything below it, takes the next free code like a blank one.
    return std::max<std::int64_t>(To_Long(Value(In_TDCD->Text())), 0);
}

Todoke_Entry B_Todoke_Ment::entry() const {
    return {trimmed(In_TDNAME), trimmed(In_TDZIP),  trimmed(In_TDADDR), trimmed(In_TDTEL1),
            trimmed(In_TDTEL2), trimmed(In_TDTEL3), trimmed(In_TDBIKO)};
}

void B_Todoke_Ment::B1_Click() {
    // Any mode other than 1 counts as registering; a correction always saves under the code it was
    // opened with.
    const bool registering = Todoke_Rec.Edit_Mode != 1;
    const std::int64_t code = registering ? typed_code() : Todoke_Rec.TDCD;
    try {
        // Code 0 is numbered at insert time, so only a typed code is checked for being free; an
        // error during the check aborts before any question is asked.
        if (registering && code != 0 && !Todoke_Is_Free(code)) return tell("コードが重複しています。", In_TDCD);
    } catch (const std::exception&) {
        return tell("届け先を確かめられませんでした。しばらくしてからやり直して下さい。");
    }
    if (Is_Blank(Value(In_TDNAME->Text()))) return tell("氏名は必須です。", In_TDNAME);
    // Nothing is written unless the clerk confirms.
    if (!Msg_Dialog_Yes("登録確認", "登録します。よろしいですか？", B1, Yes_Is::Safe)) return;

    try {
        if (registering)
            Todoke_Rec.TDCD = Todoke_Insert(code, entry());
        else if (!Todoke_Update(code, entry(), shown_.read() ? &shown_ : nullptr))
            // Nothing was written: never closed as if saved.
            return tell(Todoke_Gone_Message.c_str());
    } catch (const Master_Refused& refused) {
        // A refused save shows the refusal's own text; when registering, focus goes back to the
        // code, since the code is what a registration can change.
        return tell(refused.what(), registering ? In_TDCD : nullptr);
    } catch (const std::exception&) {
        return tell("届け先を登録できませんでした。しばらくしてからやり直して下さい。");
    }
    // The dialog closes only after a successful write, with Found -1 telling the opener to
    // refresh.
    Todoke_Rec.Found = -1;
    unload();
}

void B_Todoke_Ment::B2_Click() {
    // The slips of the destination keep their texts but lose their link.
    if (!Msg_Dialog_Yes("削除確認", "削除します。よろしいですか？", B1, Yes_Is::Destructive)) return;
    try {
        // As with the update, the snapshot is passed only if load_destination managed to read it.
        Todoke_Delete(Todoke_Rec.TDCD, shown_.read() ? &shown_ : nullptr);
    } catch (const Master_Refused& refused) {
        return tell(refused.what());
    } catch (const std::exception&) {
        return tell("届け先を削除できませんでした。しばらくしてからやり直して下さい。");
    }
    Todoke_Rec.Found = -1;
    // TDCD is reset because the destination no longer exists.
    Todoke_Rec.TDCD = 0;
    unload();
}

// A correction of a destination another terminal deleted since the list
// showed it opens nothing: the clerk is told, and the list is refreshed as
// after a delete (Found -1, TDCD 0).
void B_Todoke_Ment_Show() {
    if (Todoke_Rec.Edit_Mode == 1) {
        bool gone = false;
        try {
            // A free code means the row no longer exists; a failed check leaves gone false.
            gone = Todoke_Is_Free(Todoke_Rec.TDCD);
        } catch (const std::exception&) {
            // Not known to be gone: the screen opens and tells what it cannot read.
            platform::log::write("masters", "B_Todoke_Ment_Show: the destination could not be read");
        }
        if (gone) {
            // Logged and reported before returning, so the caller sees Found -1 and refreshes as
            // after a delete, without the dialog ever opening.
            platform::log::write("masters", "B_Todoke_Ment_Show: destination " + std::to_string(Todoke_Rec.TDCD) +
                                                " deleted since the list showed it");
            platform::forms::message_box(Deleted_Since_Message("この届け先"), platform::forms::MsgButtons::Ok, "届け先",
                                         platform::forms::MsgIcon::Exclamation);
            Todoke_Rec.Found = -1;
            Todoke_Rec.TDCD = 0;
            return;
        }
    }
    (new B_Todoke_Ment)->show_modal();
}

}  // namespace orvane
