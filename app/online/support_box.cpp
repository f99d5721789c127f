/*
 * Builds Upload_Box or Download_Box entirely in code from a layout per direction, which gives the
 * size, the button places and the texts in display order. The constructor makes a white sheet on
 * the black window, a label per text and the two buttons, then stacks the labels. Form_Load fills
 * the download box's two backup labels from Temp_Folder and Db_Folder and stacks again, because
 * those texts change the heights. SU1 hands this box to the transfer, and SU2 unloads it.
 */
#include "app/online/support_box.h"

#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/masters/center_on_owner.h"
#include "app/online/support_transfer.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor Black = pf::rgb(0, 0, 0);
constexpr pf::OleColor White = pf::rgb(255, 255, 255);
constexpr pf::OleColor Dark_Red = 0x000000C0;
constexpr pf::OleColor Red = 0x000000FF;
constexpr pf::OleColor Blue = 0x00FF0000;
constexpr pf::OleColor Orange = 0x000080FF;
constexpr pf::OleColor Grey = pf::rgb(192, 192, 192);

constexpr const char* Mincho = "ＭＳ 明朝";
constexpr const char* Gothic = "ＭＳ ゴシック";
constexpr int Margin = 240;  // twips, left and right of the texts
constexpr int Gap = 90;      // twips between two texts

// One text of a box, top to bottom.
struct Box_Text {
    const char* name;
    int index;  // -1: no control array
    const char* text;
    pf::OleColor color;
    // 11.25 points for every text but one: only the upload box's fee warning sets 20.25.
    double points = 11.25;
};

// Sizes and places in twips. The two buttons share one row at buttons_top, at su1_left and
// su2_left.
struct Box_Layout {
    const char* name;
    int width, height;       // twips
    int su1_left, su2_left;  // twips
    int buttons_top;
    std::vector<Box_Text> texts;
};

// The first text of both boxes. The constructor makes whichever text comes first the heading, in
// Gothic, centred, on orange.
const Box_Text Heading{"Label9", -1, "＜＜　重要！！！　＞＞", pf::kSystemWindowText};

// Texts are listed in display order. The control-array indexes are form names, not places, so
// Label30 index 2 shows between indexes 0 and 6.
Box_Layout upload_layout() {
    return {
        "Upload_Box",
        10335,
        6915,
        90,
        8460,
        6360,
        {Heading,
         {"Label20", 0,
          "この処理は開発元に御店のデータを送信して直接サポートを受けるための機能です。以下をご確認の上行って下さい。",
          Dark_Red},
         {"Label20", 1, "【このサポートは原則有料ですのでご注意ください】", Red, 20.25},
         {"Label30", 0, "１　送信する前に開発元の承認が必要です。", pf::kSystemWindowText},
         {"Label30", 2,
          "開発元の承諾なしに送信してもサポートは受けられません。事前にメール等で確認した場合のみ有効です。", Blue},
         {"Label30", 6, "２　送信する前に開発元に確認メールを送信して下さい。", pf::kSystemWindowText},
         {"Label30", 7,
          "以下の内容をご承諾されて[承認する]ボタンをクリックするとメールソフトが起動します。必ず送信して下さい。"
          "開発元がデータ送信を確認する為に必要です。",
          Blue},
         {"Label30", 1, "３　御店のデータが一時的に開発元に渡ります。", pf::kSystemWindowText},
         {"Label30", 3,
          "開発元ではサポート終了後、速やかにデータを削除いたしますが一時的にデータを開示することになります。"
          "ご了承の上行うことをお勧めいたします。",
          Blue},
         {"Label30", 4, "４　万が一データが流出しても開発元は保証いたしかねます。", pf::kSystemWindowText},
         {"Label30", 5,
          "まことに勝手ではございますが、データの送信はインターネットを利用するため、暗号化などの手段を講じてはおりま"
          "すが、万が一データが喪失しても保証いたしかねますのでご了承ください。",
          Blue}}};
}

// L_Backup1 and L_Backup2 start empty and are filled in Form_Load. Until then each takes one
// line's height when stacked.
Box_Layout download_layout() {
    return {"Download_Box",
            10320,
            6015,
            60,
            8430,
            5490,
            {Heading,
             {"Label20", -1,
              "この処理は開発元に送信した御店のデータを受信して入れ替える為の機能です。以下をご確認の上行って下さい。",
              Dark_Red},
             {"Label30", 6, "１　正式に御店のデータを送信してサポートを受けた場合のみ行って下さい。",
              pf::kSystemWindowText},
             {"Label30", 7,
              "以下の内容をご承諾されて[承認する]ボタンをクリックするとメールソフトが起動します。必ず送信して下さい。"
              "開発元がデータ受信を確認する為に必要です。",
              Blue},
             {"Label30", 0, "２　受信する前に開発元の承認が必要です。", pf::kSystemWindowText},
             {"Label30", 2, "開発元の承諾なしでは受信できません。事前にメール等で確認した場合のみ有効です。", Blue},
             {"Label30", 1, "３　御店からお預かりしたデータは受信後、開発元では速やかに削除いたします。",
              pf::kSystemWindowText},
             {"Label30", 3, "開発元では受信終了後、速やかにデータを削除いたします。", Blue},
             {"L_Backup1", -1, "", pf::kSystemWindowText},
             {"Label30", 5, "万が一データ受信に失敗してデータが消失した場合は、上記フォルダから", Blue},
             {"L_Backup2", -1, "", pf::kSystemWindowText},
             {"Label30", 4, "にコピーして頂くと受信前の状態に復帰します。", Blue}}};
}

// Both buttons are 1785 by 435 twips on grey. Only their left and top come from the layout.
QPushButton* agree_button(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    pf::name_control(button, name);
    button->setFont(pf::screen_font(QString::fromUtf8(Gothic), 9.75, true));
    button->setAutoFillBackground(true);
    pf::set_background(button, Grey);
    pf::set_geometry_twips(button, left, top, 1785, 435);
    return button;
}

}  // namespace

Support_Box::Support_Box(Support_Direction direction)
    : Screen(direction == Support_Direction::Upload ? "Upload_Box" : "Download_Box", nullptr,
             Qt::Dialog | Qt::FramelessWindowHint),
      direction_(direction) {
    const Box_Layout layout = direction == Support_Direction::Upload ? upload_layout() : download_layout();
    pf::resize_twips(this, layout.width, layout.height);
    // Fixed at the size just set, so the borderless box keeps its layout.
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, Black);

    auto* sheet = new QWidget(this);
    pf::name_control(sheet, "Shape1");
    sheet->setAutoFillBackground(true);
    pf::set_background(sheet, White);
    // The sheet is two pixels narrower and shorter than the box, so the black background shows as
    // an edge at the right and bottom only.
    sheet->setGeometry(0, 0, width() - 2, height() - 2);

    for (const Box_Text& t : layout.texts) {
        auto* label = new QLabel(QString::fromUtf8(t.text), sheet);
        if (t.index >= 0)
            pf::name_control(label, t.name, t.index);
        else
            pf::name_control(label, t.name);
        // texts_ is empty only while the first text is made, so that text becomes the heading
        // whatever its name.
        const bool heading = texts_.empty();
        label->setFont(pf::screen_font(QString::fromUtf8(heading ? Gothic : Mincho), t.points));
        label->setWordWrap(true);
        pf::set_foreground(label, t.color);
        if (heading) {
            label->setAlignment(Qt::AlignCenter);
            label->setAutoFillBackground(true);
            pf::set_background(label, Orange);
        }
        // Kept by name so Form_Load can fill them. In the upload layout neither exists, and both
        // stay null.
        if (std::string_view(t.name) == "L_Backup1") L_Backup1 = label;
        if (std::string_view(t.name) == "L_Backup2") L_Backup2 = label;
        texts_.push_back(label);
    }
    // Stacked here so the box has a layout before it loads. Form_Load stacks again once the backup
    // texts are known.
    Stack_Texts();

    SU1 = agree_button(sheet, "SU1", "承諾する", layout.su1_left, layout.buttons_top);
    SU2 = agree_button(sheet, "SU2", "承諾しない", layout.su2_left, layout.buttons_top);
    // SU1 passes the box itself to the transfer, and SU2 closes it through unload.
    connect(SU1, &QPushButton::clicked, this, [this] { Support_Transfer_Run(*this); });
    connect(SU2, &QPushButton::clicked, this, [this] { unload(); });
}

void Support_Box::Stack_Texts() {
    // Each text spans the box less a margin on each side. If 15 twips made a pixel, a 10335-twip
    // box is 689 pixels and the texts 689 − 2×16 = 657 wide.
    const int text_width = width() - 2 * pf::twips_to_pixels(Margin);
    int top = pf::twips_to_pixels(Gap);
    for (QLabel* label : texts_) {
        // An empty label still takes one line's height, so the blank backup lines keep their
        // space. Others take the height their text wraps to at that width.
        const int height = label->text().isEmpty() ? label->fontMetrics().height() : label->heightForWidth(text_width);
        label->setGeometry(pf::twips_to_pixels(Margin), top, text_width, height);
        // Each text starts a Gap below the last, the first a Gap below the top.
        top += height + pf::twips_to_pixels(Gap);
    }
}

void Support_Box::Form_Load() {
    // Filled here, not in the constructor, from Temp_Folder as it stands when the box loads.
    if (L_Backup1)
        L_Backup1->setText(QString::fromStdString("４　今現在のデータを " + Temp_Folder + " に退避します。"));
    // The folder of the databases in use, where the copies go back by hand.
    if (L_Backup2) L_Backup2->setText(QString::fromStdString(Db_Folder));
    // Stacked again because the filled backup labels now wrap to new heights.
    Stack_Texts();
    Center_On_Owner(this);
}

// A new box for every showing, so Form_Load fills it afresh each time.
void Support_Box_Show(Support_Direction direction) { (new Support_Box(direction))->show_modal(); }

}  // namespace orvane
