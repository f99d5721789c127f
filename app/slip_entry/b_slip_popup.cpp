/*
 * Builds a frameless save-options dialog drawn over a pale yellow frame with a black shadow. It
 * has four rows, each with a caption, a frame and radio buttons that options_ keeps by the value
 * they store. The constructor selects 不要 in every row; Form_Load then hides options and preselects
 * others by the modes in Slip_Save_Rec, and B1_Click copies each row's checked value back.
 * Option_Click is the single path for a selection: it checks, recolours and, for the one-case row,
 * also moves the print choice.
 */
#include "app/slip_entry/b_slip_popup.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>

#include "app/core/records/slip_records.h"
#include "app/masters/center_on_owner.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor kPaleYellow = pf::rgb(255, 255, 192);
constexpr pf::OleColor kDarkYellow = pf::rgb(192, 192, 0);
constexpr pf::OleColor kRed = pf::rgb(255, 0, 0);
constexpr int kFrameLeft = 2280, kFrameWidth = 5820, kRowHeight = 390;
constexpr int kNone = 2;  // "不要", and "1件扱いを終了" in the one-case row

}  // namespace

QColor B_Slip_Popup::Selected_Colour() { return pf::to_qcolor(kRed); }
QColor B_Slip_Popup::Normal_Colour() { return pf::to_qcolor(pf::kSystemButtonText); }

B_Slip_Popup::B_Slip_Popup(QWidget* owner) : Screen("B_Slip_Popup", owner, Qt::Dialog | Qt::FramelessWindowHint) {
    pf::resize_twips(this, Width_Twips, Height_Twips);
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, pf::rgb(224, 224, 224));
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));

    // The rounded frame and its shadow.
    for (int i : {1, 0}) {
        auto* shape = new QFrame(this);
        pf::name_control(shape, "Shape1", i);
        shape->setAutoFillBackground(true);
        pf::set_background(shape, i == 1 ? pf::rgb(0, 0, 0) : kPaleYellow);
        const int offset = i == 1 ? 60 : 0;
        pf::set_geometry_twips(shape, 90 + offset, 120 + offset, Width_Twips - 240, Height_Twips - 300);
    }
    auto* title = new QLabel(QStringLiteral("登録処理ﾒﾆｭｰ"), this);
    pf::name_control(title, "Label1");
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    pf::set_background(title, kDarkYellow);
    pf::set_geometry_twips(title, 420, 60, 2400, 270);

    build_row(Td, "L_TD", "F_TD", "届け先の登録", 330);
    build_row(Cn, "L_CN", "F_CN", "注文主の登録", 780);
    build_row(Uc, "L_UC", "F_UC", "1件扱いの継続", 1260);
    build_row(Pr, "L_PR", "F_PR", "伝票の印刷", 1740);
    const char* master_captions[] = {"登録する", "ﾏｽﾀを変更する", "不要"};
    for (int i = 0; i < 3; ++i) {
        add_option(Td, "In_Td", i, master_captions[i], 120 + i * 1860);
        add_option(Cn, "In_Cn", i, master_captions[i], 120 + i * 1860);
    }
    // The one-case row fills only slots 1 and 2. The print row's slots follow stored values, not
    // screen order: from left to right the slots are 0, 3, 1, 2.
    add_option(Uc, "In_Uc", 1, "引続き子伝票を作成", 120);
    add_option(Uc, "In_Uc", 2, "1件扱いを終了", 2900);
    add_option(Pr, "In_Pr", 0, "納品書", 120);
    add_option(Pr, "In_Pr", 3, "送信", 1500)->setToolTip(QStringLiteral("WEBｼｽﾃﾑ宛にCSVﾃﾞｰﾀを出力します"));
    add_option(Pr, "In_Pr", 1, "J発注書", 2880);
    add_option(Pr, "In_Pr", 2, "不要", 4260);
    // Trace: Option_Click(Uc, 2) also moves the print row to 3, then the Pr entry sets it to 2, so
    // Pr has to stay last in this list.
    for (Row row : {Td, Cn, Uc, Pr}) Option_Click(row, kNone);

    B1 = new pf::PictureButton(QStringLiteral("確定"), this);
    pf::name_control(B1, "B1");
    pf::set_geometry_twips(B1, 210, 2250, 4215, 465);
    connect(B1, &QPushButton::clicked, this, [this] { B1_Click(); });
    B2 = new pf::PictureButton(QStringLiteral("戻る"), this);
    pf::name_control(B2, "B2");
    pf::set_geometry_twips(B2, 6960, 2250, 1185, 465);
    connect(B2, &QPushButton::clicked, this, [this] { unload(); });
}

// add_option makes each button a child of frames_[row], so build_row must run for a row before any
// of its options is added.
void B_Slip_Popup::build_row(Row row, const char* label_name, const char* frame_name, const char* caption, int y) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    pf::name_control(label, label_name);
    pf::set_geometry_twips(label, 420, y + 90, 1800, 270);
    auto* frame = new QFrame(this);
    pf::name_control(frame, frame_name);
    frame->setAutoFillBackground(true);
    pf::set_background(frame, kPaleYellow);
    pf::set_geometry_twips(frame, kFrameLeft, y, kFrameWidth, kRowHeight + 60);
    captions_[row] = label;
    frames_[row] = frame;
}

QRadioButton* B_Slip_Popup::add_option(Row row, const char* name, int index, const char* caption, int x) {
    auto* option = new QRadioButton(QString::fromUtf8(caption), frames_[row]);
    pf::name_control(option, name, index);
    pf::set_geometry_twips(option, x, 60, row == Uc ? 2700 : 1740, kRowHeight - 60);
    connect(option, &QRadioButton::clicked, this, [this, row, index] { Option_Click(row, index); });
    options_[row][static_cast<std::size_t>(index)] = option;
    return option;
}

// Radio buttons that share a frame uncheck each other, so checking the chosen one is enough. An
// index with no button checks nothing and paints the whole row normal, while the old choice stays
// checked.
void B_Slip_Popup::Option_Click(Row row, int index) {
    for (std::size_t i = 0; i < options_[row].size(); ++i) {
        QRadioButton* option = options_[row][i];
        if (!option) continue;
        const bool chosen = static_cast<int>(i) == index;
        if (chosen) option->setChecked(true);
        pf::set_foreground(option, chosen ? kRed : pf::kSystemButtonText);
    }
    // Continuing a group sends nothing yet; ending it sends the group.
    if (row == Uc) Option_Click(Pr, index == 1 ? kNone : 3);
}

void B_Slip_Popup::Form_Load() {
    Center_On_Owner(this);
    Slip_Save_Rec.Confirmed = 0;

    // The destination and customer rows, by the check results.
    const auto master_row = [this](Row row, int mode) {
        QRadioButton** o = options_[row].data();
        switch (mode) {
        case 0:
            o[1]->hide();
            Option_Click(row, kNone);
            break;
        case 1:
            captions_[row]->hide();
            frames_[row]->hide();
            break;
        case 2:
            o[0]->hide();
            Option_Click(row, kNone);
            break;
        case 3:
            o[1]->hide();
            Option_Click(row, 0);
            break;
        case 4:
            o[1]->hide();
            o[2]->hide();
            Option_Click(row, 0);
            break;
        default: break;
        }
    };
    master_row(Td, Slip_Save_Rec.Todoke_Mode == 4 ? -1 : Slip_Save_Rec.Todoke_Mode);
    master_row(Cn, Slip_Save_Rec.Tokuisaki_Mode);

    const int uchiwake = Slip_Save_Rec.Uchiwake_Mode;
    if (uchiwake == 0) {
        captions_[Uc]->hide();
        frames_[Uc]->hide();
    } else if (uchiwake == 1 || uchiwake == 2) {
        Option_Click(Uc, uchiwake);
    }

    // These lines run after the one-case choice, so they override the print choice that
    // Option_Click(Uc, ...) made. With URKBN 0, the order and send options are hidden, and 納品書 is
    // picked only when Print_Kind is 0.
    if (Slip_Save_Rec.URKBN == 0) {
        options_[Pr][1]->hide();
        options_[Pr][3]->hide();
        Option_Click(Pr, Slip_Save_Rec.Print_Kind != 0 ? kNone : 0);
    } else {
        Option_Click(Pr, uchiwake == 1 || Slip_Save_Rec.Print_Kind == 1 ? kNone : 3);
    }
}

void B_Slip_Popup::B1_Click() {
    Slip_Save_Rec.Confirmed = -1;
    // Each field gets the highest checked index in its range and keeps its old value when none is
    // checked. The one-case range starts at 1 because slot 0 holds no button.
    const auto chosen = [this](Row row, int from, int to, int& field) {
        for (int i = from; i <= to; ++i)
            if (options_[row][static_cast<std::size_t>(i)]->isChecked()) field = i;
    };
    chosen(Td, 0, 2, Slip_Save_Rec.Todoke_Mode);
    chosen(Cn, 0, 2, Slip_Save_Rec.Tokuisaki_Mode);
    chosen(Uc, 1, 2, Slip_Save_Rec.Uchiwake_Mode);
    chosen(Pr, 0, 3, Slip_Save_Rec.Print_Kind);
    unload();
}

void B_Slip_Popup_Show(QWidget* owner) { (new B_Slip_Popup(owner))->show_modal(); }

}  // namespace orvane
