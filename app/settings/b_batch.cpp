/*
 * Builds and runs the purge screen. The constructor lays out its controls in twips and
 * build_options adds one check box, month field and unit label for each entry of kOptions.
 * B1_Click gathers the ticked options into purge orders, asks once, runs Data_Purge_Run and then
 * closes. Batch_Done is shared with the settings screen: Form_Load clears it and only a run that
 * finished sets it.
 */
#include "app/settings/b_batch.h"

#include <QCheckBox>
#include <QLabel>
#include <exception>
#include <vector>

#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/values/value_routines.h"
#include "app/masters/center_on_owner.h"
#include "app/settings/data_purge.h"
#include "platform/db/database.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

bool Batch_Done = false;

namespace pf = platform::forms;

namespace {

// Sizes in twips. The black bar runs from kBarTop to the bottom: 4785 - 3960 = 825 high.
constexpr int kWidth = 8430, kHeight = 4785;
constexpr int kBarTop = 3960;
constexpr const char* Choose_Message = "いずれかを指定して下さい。";

// Heading, caption and unit text of one option, with its top in twips.
struct Option {
    const char* heading;  // the group heading above the option, if it starts a group
    const char* caption;
    const char* unit;
    int top;
};

// The index of each entry is cast to Purge_Kind in B1_Click, so this order must match that
// enumeration. The third entry has no heading because it shares the customers group with the
// second.
constexpr Option kOptions[B_Batch::Options] = {
    {"届け先ﾏｽﾀ", "利用頻度の低い届け先をﾏｽﾀから削除します", "ヶ月以上取引実績がないもの", 840},
    {"得意先ﾏｽﾀ", "利用頻度の低い現金売りの得意先をﾏｽﾀから削除します", "ヶ月以上取引実績がないもの", 1620},
    {nullptr, "利用頻度の低い掛売りの得意先をﾏｽﾀから削除します", "ヶ月以上取引実績がないもの", 1980},
    {"売上ﾃﾞｰﾀ", "古い売上ﾃﾞｰﾀ（現金売り分）をﾏｽﾀから削除します", "ヶ月以上経過したもの", 2760},
};

// All labels are 300 twips high. The parent owns the label, so callers may drop the pointer.
QLabel* label(QWidget* parent, const char* text, int left, int top, int width) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    pf::set_geometry_twips(l, left, top, width, 300);
    return l;
}

}  // namespace

B_Batch::B_Batch(QWidget* owner)
    : Screen("B_Batch", owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral(" 不要データ削除"));
    pf::resize_twips(this, kWidth, kHeight);
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, pf::rgb(224, 224, 224));
    // Smaller than the other screens: the long captions fit beside their
    // month counts.
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9));
    label(this, "下記の中から実行したいものを選択します", 240, 180, 6000);
    build_options();
    auto* note = label(this, "※ 削除する前にﾊﾞｯｸｱｯﾌﾟを行って下さい。", 240, 3420, 6000);
    pf::set_foreground(note, pf::rgb(255, 0, 0));

    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, pf::rgb(0, 0, 0));
    pf::set_geometry_twips(bar, 0, kBarTop, kWidth, kHeight - kBarTop);
    B1 = new pf::PictureButton(QStringLiteral("Go! 実行"), this);
    pf::name_control(B1, "B1");
    B1->setToolTip(QStringLiteral("選択した内容でﾃﾞｰﾀ削除します"));
    // Inset 60 twips inside the bar on each side: 825 - 120 = 705 high.
    pf::set_geometry_twips(B1, 60, kBarTop + 60, 1800, kHeight - kBarTop - 120);
    EXIT = new pf::PictureButton(QStringLiteral("戻る"), this);
    pf::name_control(EXIT, "EXIT");
    // Right-aligned: 8430 - 1260 = 7170 left, which leaves the same 60-twip margin as on the left.
    pf::set_geometry_twips(EXIT, kWidth - 1260, kBarTop + 60, 1200, kHeight - kBarTop - 120);
    connect(B1, &QPushButton::clicked, this, [this] { B1_Click(); });
    connect(EXIT, &QPushButton::clicked, this, [this] { unload(); });
}

void B_Batch::build_options() {
    for (int i = 0; i < Options; ++i) {
        const Option& o = kOptions[i];
        // A heading sits 360 twips above its option; the first one is at 840 - 360 = 480.
        if (o.heading) label(this, o.heading, 240, o.top - 360, 3000);
        Check1[i] = new QCheckBox(QString::fromUtf8(o.caption), this);
        pf::name_control(Check1[i], "Check1", i);
        pf::set_foreground(Check1[i], 0xC00000);
        pf::set_geometry_twips(Check1[i], 480, o.top, 4920, 300);
        In_Month[i] = new In_Numeric(this);
        pf::name_control(In_Month[i], "In_Month", i);
        // At most three digits, and 24 months to begin with.
        In_Month[i]->Set_MaxLength(3);
        In_Month[i]->Set_Text("24");
        pf::set_geometry_twips(In_Month[i], 5220, o.top - 15, 480, 330);
        label(this, o.unit, 5760, o.top, 2640);
        // Ticking or clearing a box moves on to its month count.
        connect(Check1[i], &QCheckBox::clicked, this, [this, i] { In_Month[i]->setFocus(); });
    }
}

void B_Batch::Form_Load() {
    Center_On_Owner(this);
    // Cleared each time the screen opens, so a True from an earlier run is not reported again.
    Batch_Done = false;
}

void B_Batch::tell(const std::string& message) {
    std::string text = message;
    // Shown near the run button, and the screen stays open.
    Err_Dialog_Show(text, B1, Place_Above_Left_Aligned);
}

void B_Batch::B1_Click() {
    std::vector<Purge_Order> orders;
    // Every ticked option is checked before anything is purged: a count of 0 or one that is not a
    // number refuses the whole run. The month count of an unticked option is never read.
    for (int i = 0; i < Options; ++i) {
        if (!Check1[i]->isChecked()) continue;
        // Conversion goes through Value and To_Long, so an entry that does not read as a number
        // gives a count of 0 or less and is refused.
        const std::int64_t months = To_Long(Value(In_Month[i]->Text()));
        if (months <= 0) return tell(Choose_Message);
        orders.push_back({static_cast<Purge_Kind>(i), months});
    }
    // Nothing ticked gives the same message as a bad month count.
    if (orders.empty()) return tell(Choose_Message);
    // Only a backup brings back what the purge takes.
    if (!Msg_Dialog_Yes("削除確認", "指定した条件でﾃﾞｰﾀを削除します。\r\n宜しいですか。", B1, Yes_Is::Destructive))
        return;

    Hourglass(-1);
    try {
        Data_Purge_Run(orders);
    } catch (const std::exception& e) {
        // Reset before the message so that the wait cursor does not stay up over the dialog. The
        // message says nothing was deleted because Data_Purge_Run runs as a whole or not at all.
        Hourglass(0);
        return tell("ﾃﾞｰﾀを削除できませんでした。何も削除していません。（" + Error_Description(e, "B_Batch") + "）");
    }
    Hourglass(0);
    // Set before unload, so the settings screen finds it True once the modal screen has closed.
    Batch_Done = true;
    unload();
}

void B_Batch_Show(QWidget* owner) { (new B_Batch(owner))->show_modal(); }

}  // namespace orvane
