/*
 * A modal dialog that edits which blocks of the preprinted delivery slip are printed, on mock-ups
 * of its three copies. Building creates the switch boxes copy by copy in the order TD, CN, TM, KZ,
 * KN (the goods receipt has no KN), 14 in all, and appends them to switches_; that position is the
 * index into Preprinted_Switches on load and on save. Form_Load reads the stored row and then the
 * switches. The confirm and the print buttons both save and hand over that row, so a save made
 * meanwhile by another terminal is refused.
 */
#include "app/settings/f_system_nohinsho.h"

#include <QGroupBox>
#include <QLabel>
#include <exception>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/screens/main_frame.h"
#include "app/settings/layout_test_print.h"
#include "app/settings/preprinted_switches.h"
#include "app/settings/settings_refused.h"
#include "app/settings/switch_box.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Dialog size in twips; setFixedSize after resizing keeps it from being resized.
constexpr int Width = 15270, Height = 10560;
constexpr int Copy_Left = 3840, Copy_Width = 10020, Copy_Height = 3180;
// Copies stack down the dialog: 120 to 3300, 3390 to 6570 and 6630 to 9810, above the bar at 9960.
constexpr int Copy_Top[3] = {120, 3390, 6630};
constexpr int Bar_Top = 9960;
constexpr int Box_Width = 975, Box_Height = 345;

// Where the boxes stand (left, top), by copy: TD, CN, TM, KZ, KN.
constexpr int Box_Place[3][5][2] = {
    {{6480, 840}, {6480, 1500}, {11670, 930}, {11670, 1500}, {11670, 2850}},
    {{6480, 4110}, {6480, 4770}, {11670, 4200}, {11670, 4770}, {11670, 6120}},
    {{6480, 7350}, {6480, 8010}, {11670, 7440}, {11670, 8010}, {0, 0}},
};

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLabel* label(QWidget* parent, const char* text, int left, int top, int width, int height = 300) {
    auto* l = new QLabel(qtext(text), parent);
    pf::set_geometry_twips(l, left, top, width, height);
    return l;
}

// Buttons are 1365 wide; the bar places them 1425 apart, leaving 60 between.
pf::PictureButton* button(QWidget* parent, const char* name, const char* title, int left, int top) {
    auto* b = new pf::PictureButton(qtext(title), parent);
    pf::name_control(b, name);
    pf::set_geometry_twips(b, left, top, 1365, 360);
    return b;
}

}  // namespace

F_System_Nohinsho::F_System_Nohinsho(QWidget* owner)
    : Screen("F_System_Nohinsho", owner,
             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("　納品書レイアウト"));
    pf::resize_twips(this, Width, Height);
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, pf::rgb(224, 224, 224));
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    build_information();
    build_copy(0, "請　　　求　　　書", Copy_Top[0]);
    build_copy(1, "納　　　品　　　書", Copy_Top[1]);
    build_copy(2, "物　品　受　領　書", Copy_Top[2]);
    build_bar();
    // Every box is wired here, so it must follow all three build_copy calls.
    for (Switch_Box* box : switches_) connect(box, &QCheckBox::clicked, this, [this, box] { Switch_Click(box); });
    connect(B1, &QPushButton::clicked, this, [this] { B1_Click(); });
    connect(B3, &QPushButton::clicked, this, [this] { B3_Click(); });
    // Leaves without saving.
    connect(EXIT, &QPushButton::clicked, this, [this] { unload(); });
}

// The paper the slip is printed on; information only.
void F_System_Nohinsho::build_information() {
    auto* panel = new QGroupBox(QStringLiteral("対応用紙種類"), this);
    pf::set_geometry_twips(panel, 120, 120, 3600, 2100);
    label(panel, "伝票ﾒｰｶｰ：HISAGO", 120, 300, 3000);
    label(panel, "品　番", 120, 690, 2100);
    label(panel, "入　数", 2400, 690, 1080);
    const std::pair<const char*, const char*> papers[] = {
        {"GB1149", "500枚"}, {"GB1149U(内税)", "500枚"}, {"SB1149", "2,000枚"}, {"SB1149U(内税)", "2,000枚"}};
    for (int i = 0; i < 4; ++i) {
        label(panel, papers[i].first, 120, 1020 + i * 270, 2200, 270);
        label(panel, papers[i].second, 2400, 1020 + i * 270, 1080, 270);
    }
}

// One copy's mock-up: its title, the labels of its blocks with their boxes
// and the headings of the item lines.
void F_System_Nohinsho::build_copy(int copy, const char* title, int top) {
    auto* sheet = new QFrame(this);
    sheet->setFrameShape(QFrame::Box);
    sheet->setAutoFillBackground(true);
    pf::set_background(sheet, 0xFFFFFF);
    pf::set_geometry_twips(sheet, Copy_Left, top, Copy_Width, Copy_Height);
    // Lowered beneath the dialog's other children: the switch boxes belong to the dialog, not the
    // sheet, and must lie over it.
    sheet->lower();
    auto* heading = new QLabel(qtext(title), sheet);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 14.25, true));
    pf::set_geometry_twips(heading, 2400, 60, 5220, 480);

    const bool receipt = copy == 2;
    // Labels belong to the sheet, so top is subtracted; each copy comes out alike, e.g. copy 1:
    // 4110 - 120 - 3390 = 600, copy 0: 840 - 120 - 120 = 600.
    const int base = Box_Place[copy][0][1] - 120;  // the first block's line
    label(sheet, " お届け先", 120, base - top, 2400);
    label(sheet, " ご依頼主", 120, base + 660 - top, 2400);
    label(sheet, " 店名／住所", 5760, base + 90 - top, 2040);
    label(sheet, " 口座等", 5760, base + 660 - top, 2040);
    label(sheet, "品　番　・　品　名", 120, base + 1380 - top, 3000);
    label(sheet, "数　量    単　位", 3300, base + 1380 - top, 2100);
    label(sheet, receipt ? "受　　　　領　　　　印" : "単　価　　 　金　額 　　　備　考", 5760, base + 1380 - top,
          3600);
    label(sheet, " 明細／数量", 120, base + 1710 - top, 2400);
    label(sheet, receipt ? " 受領印" : " 金額／合計", 5760, base + 2010 - top, 2040);

    const std::pair<std::array<Switch_Box*, 3>*, const char*> kinds[] = {
        {&TD_PRINT, "TD_PRINT"}, {&CN_PRINT, "CN_PRINT"}, {&TM_PRINT, "TM_PRINT"}, {&KZ_PRINT, "KZ_PRINT"}};
    for (int b = 0; b < 5; ++b) {
        // Copy 2 keeps four boxes, so Box_Place[2][4] is never read.
        if (receipt && b == 4) break;  // the goods receipt has no amounts
        auto* box = new Switch_Box(this);
        pf::name_control(box, b < 4 ? kinds[b].second : "KN_PRINT", copy);
        pf::set_geometry_twips(box, Box_Place[copy][b][0], Box_Place[copy][b][1], Box_Width, Box_Height);
        if (b < 4)
            (*kinds[b].first)[static_cast<std::size_t>(copy)] = box;
        else
            KN_PRINT[static_cast<std::size_t>(copy)] = box;
        // The order of appends fixes each box's index in the stored switches.
        switches_.push_back(box);
    }
}

void F_System_Nohinsho::build_bar() {
    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, 0x000000);
    pf::set_geometry_twips(bar, 0, Bar_Top, Width, Height - Bar_Top);
    // Only the first and third buttons have a function; the rest are disabled.
    const char* captions[] = {"確定", "", "印刷", "", ""};
    for (int i = 0; i < 5; ++i) {
        auto* b = button(this, ("B" + std::to_string(i + 1)).c_str(), captions[i], 60 + i * 1425, Bar_Top + 120);
        if (i == 0)
            B1 = b;
        else if (i == 2)
            B3 = b;
        else
            b->setEnabled(false);
    }
    B1->setToolTip(QStringLiteral("表示中の納品書レイアウトを登録します"));
    B3->setToolTip(QStringLiteral("表示中の納品書レイアウトを登録してテスト印刷します"));
    // Back stands at the top right, outside the bar.
    EXIT = button(this, "EXIT", "戻る", 13980, 60);
}

void F_System_Nohinsho::Form_Load() {
    // The dialog is disabled during the load so nothing can be clicked before the boxes show the
    // stored values.
    setEnabled(false);
    if (const Main_Frame* frame = Main_Frame::Loaded()) move(frame->pos());
    Hourglass(-1);
    F_System_Nohinsho_Load();
    Hourglass(0);
    setEnabled(true);
}

void F_System_Nohinsho::F_System_Nohinsho_Load() {
    std::optional<Preprinted_Switches> shown;
    try {
        // Read first: a save between the two reads counts as made since the
        // boxes were shown, and the register refuses it.
        shown_row_ = Preprinted_Switches_As_Shown_Read(Data_Db());
        shown = Preprinted_Switches_Load(Data_Db());
    } catch (const std::exception& e) {
        // Saving boxes that never showed the row would overwrite it: only
        // leaving is offered.
        platform::log::write("F_System_Nohinsho", std::string("load: ") + e.what());
        B1->setEnabled(false);
        B3->setEnabled(false);
        std::string message = "納品書レイアウトを読めませんでした。" + Error_Description(e, "F_System_Nohinsho");
        Err_Dialog_Show(message, EXIT, Place_Below_Right_Aligned);
        return;
    }
    if (!shown) {
        EXIT->hide();
        return;
    }
    // Only a value of 1 switches a box on; other values leave it as built.
    for (std::size_t i = 0; i < switches_.size(); ++i)
        if ((*shown)[i] == 1) switches_[i]->Set_Value(1);
}

bool F_System_Nohinsho::F_System_Nohinsho_Save(QWidget* anchor) {
    // Every entry is taken from the box at the same index, in creation order.
    Preprinted_Switches shown{};
    for (std::size_t i = 0; i < switches_.size(); ++i) shown[i] = switches_[i]->Value();
    try {
        // The row read at load goes with the save, so the write is held to what was shown.
        Preprinted_Switches_Save(Data_Db(), shown, &shown_row_);
    } catch (const Settings_Refused& e) {
        // Saved by another terminal since the boxes were shown.
        std::string message = e.what();
        // The refusal's own message is shown as it stands.
        Err_Dialog_Show(message, anchor, Place_Above_Left_Aligned);
        return false;
    } catch (const std::exception& e) {
        platform::log::write("F_System_Nohinsho", std::string("save: ") + e.what());
        std::string message = "納品書レイアウトを登録できませんでした。" + Error_Description(e, "F_System_Nohinsho");
        Err_Dialog_Show(message, anchor, Place_Above_Left_Aligned);
        return false;
    }
    return true;
}

// A click only repaints the box in the system button text colour; the value is read at save.
void F_System_Nohinsho::Switch_Click(Switch_Box* box) { box->Paint_State(pf::kSystemButtonText); }

void F_System_Nohinsho::B1_Click() {
    // Closes only when the save succeeded; otherwise the error stays anchored at B1 and the boxes
    // keep their values.
    if (F_System_Nohinsho_Save(B1)) unload();
}

void F_System_Nohinsho::B3_Click() {
    if (!Msg_Dialog_Yes("テスト印刷確認",
                        "表示中の納品書レイアウトを登録し\nその後テスト印刷します。\nよろしいですか？", B3,
                        Yes_Is::Safe))
        return;
    // The print runs only after a successful save, so it uses the row just written; an empty
    // result means it printed.
    if (!F_System_Nohinsho_Save(B3)) return;
    std::string error = Print_Slip_Nohinsho(Sample_Slip_Kind::Preprinted);
    if (!error.empty()) Err_Dialog_Show(error, B3, Place_Above_Left_Aligned);
}

// Each call builds a fresh dialog, so every opening reads the stored row again.
void F_System_Nohinsho_Show(QWidget* owner) { (new F_System_Nohinsho(owner))->show_modal(); }

}  // namespace orvane
