// The settings screen's controls and where they stand (twips).
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>

#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/settings/drop_down_list.h"
#include "app/settings/f_system.h"
#include "app/settings/option_group.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/line_text_box.h"
#include "platform/forms/multi_line_text_box.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Every position and size in this file is in twips. The bar is 570 tall, and its buttons sit 45
// below its top at a height of Bar_Height - 90 = 480, which leaves 45 free above and below them.
constexpr int Bar_Height = 570;
// The top of the left and middle frames and of the tab strip; the red note line under the bar
// begins at Bar_Height + 60 = 630.
constexpr int Frames_Top = 900;
constexpr int Row_Height = 300;
// Rows are 300 tall and start 345 apart, which leaves a 45 gap between fields.
constexpr int Row_Step = 345;
constexpr int First_Row = 270;  // under a frame's caption
// The three columns leave 60 between them: left runs 60 to 5520, middle 5580 to 11060, right 11120
// to 15115, inside the 15175-wide bar.
constexpr int Left_Column = 60, Left_Width = 5460;
constexpr int Middle_Column = 5580, Middle_Width = 5480;
constexpr int Right_Column = 11120, Right_Width = 3995;
constexpr int Field_Left = 1500;       // fields after their captions in a frame
constexpr int Page_Field_Left = 1500;  // fields after their captions on a page
constexpr pf::OleColor Bar_Color = pf::rgb(0, 0, 0);

// Converts by pointer and length, so the view needs no terminating NUL; every caption here is a
// UTF-8 literal.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Top of row n inside a frame, e.g. row(0) = 270, row(3) = 270 + 1035 = 1305, row(8) = 3030; frame
// heights below are built from these values.
int row(int n) { return First_Row + n * Row_Step; }

// Labels are always one row tall; callers that wrap text resize them afterwards.
QLabel* caption(QWidget* parent, const char* text, int left, int top, int width) {
    auto* label = new QLabel(qtext(text), parent);
    pf::set_geometry_twips(label, left, top, width, Row_Height);
    return label;
}

QGroupBox* frame(QWidget* parent, const char* name, const char* title, int left, int top, int width, int height) {
    auto* box = new QGroupBox(qtext(title), parent);
    pf::name_control(box, name);
    pf::set_geometry_twips(box, left, top, width, height);
    return box;
}

// digits is the field's maximum length, e.g. 5 for the shop number and 7 for the fee.
In_Numeric* numeric(QWidget* parent, const char* name, int left, int top, int width, int digits) {
    auto* field = new In_Numeric(parent);
    pf::name_control(field, name);
    field->Set_MaxLength(digits);
    pf::set_geometry_twips(field, left, top, width, Row_Height);
    return field;
}

// Always placed at Field_Left, so it only suits fields that follow a caption inside a frame.
InText* text(QWidget* parent, const char* name, int top, int width, int characters) {
    auto* field = new InText(parent);
    pf::name_control(field, name);
    field->Set_MaxLength(characters);
    pf::set_geometry_twips(field, Field_Left, top, width, Row_Height);
    return field;
}

// A box the user reads but does not type into.
pf::LineTextBox* read_only(QWidget* parent, const char* name, int left, int top, int width) {
    auto* box = new pf::LineTextBox(parent);
    pf::name_control(box, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    pf::set_geometry_twips(box, left, top, width, Row_Height);
    return box;
}

// Default height 390; the bar buttons pass 480 to fill the bar less its margins.
pf::PictureButton* button(QWidget* parent, const char* name, const char* title, int left, int top, int width,
                          int height = 390) {
    auto* b = new pf::PictureButton(qtext(title), parent);
    pf::name_control(b, name);
    pf::set_geometry_twips(b, left, top, width, height);
    return b;
}

// The group is as wide as its captions times the step, e.g. three captions at 1200 span 3600 from
// 1500 to 5100, inside the 5460-wide frame.
Option_Group* options(QWidget* parent, const char* name, const std::vector<const char*>& captions, int top,
                      int step = 1200) {
    auto* group = new Option_Group(parent, name, captions, step);
    pf::set_geometry_twips(group, Field_Left, top, step * static_cast<int>(captions.size()), Row_Height);
    return group;
}

}  // namespace

// The black bar with the confirm and four buttons without a function, and
// the line under it that says how the settings take effect.
void F_System::build_bar() {
    // A filled label serves as the bar; the buttons are siblings created after it, so they lie
    // above it.
    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, Bar_Color);
    pf::set_geometry_twips(bar, 0, 0, 15175, Bar_Height);
    B1 = button(this, "B1", "確定", 60, 45, 1200, Bar_Height - 90);
    B1->setToolTip(QStringLiteral("変更した内容を反映します"));
    // B2 to B5 follow B1 at 1260 steps (1320, 2580, 3840, 5100), 1200 wide with 60 between, and
    // stay disabled.
    for (int i = 2; i <= 5; ++i) {
        auto* unused =
            button(this, ("B" + std::to_string(i)).c_str(), "", 60 + (i - 1) * 1260, 45, 1200, Bar_Height - 90);
        unused->setEnabled(false);
    }
    auto* note = caption(this, "※　変更内容は[確定]ﾎﾞﾀﾝで反映します。", 120, Bar_Height + 60, 6000);
    pf::name_control(note, "Label_Note");
    pf::set_foreground(note, pf::rgb(255, 0, 0));
}

void F_System::build_basic_frame() {
    // row(8) + 60 = 3090 tall: rows 0 to 7 end at row(7) + 300 = 2985, leaving 105 below.
    QGroupBox* f = frame(this, "Frame_Basic", "基本項目", Left_Column, Frames_Top, Left_Width, row(8) + 60);
    caption(f, "店舗番号", 120, row(0), 1200);
    In_Kno = numeric(f, "In_Kno", Field_Left, row(0), 900, 5);
    caption(f, "(本・支店で使用する際の店舗の識別番号です）", Field_Left, row(1), 4000);
    caption(f, "消費税率", 120, row(2), 1200);
    In_Tax = numeric(f, "In_Tax", Field_Left, row(2), 600, 3);
    caption(f, "%", Field_Left + 660, row(2), 300);
    caption(f, "消費税端数", 120, row(3), 1200);
    In_Taxkbn = options(f, "In_Taxkbn", {"切捨て", "切上げ", "四捨五入"}, row(3));
    caption(f, "課税初期値", 120, row(4), 1200);
    In_Kzkbn = options(f, "In_Kzkbn", {"内税", "非課税", "外税"}, row(4));
    // This row has no caption; only the tooltip names it.
    In_Urkbn = options(f, "In_Urkbn", {"自店", "J発注"}, row(5));
    In_Urkbn->setToolTip(QStringLiteral("売上画面での売上区分の初期値を指定します"));
    caption(f, "回収方法初期値", 120, row(6), 1260);
    In_Kshoho = options(f, "In_Kshoho", {"現金", "売掛"}, row(6));
    caption(f, "請求形式初期値", 120, row(7), 1260);
    In_Skhoho = options(f, "In_Skhoho", {"繰越請求", "単発請求"}, row(7));
}

void F_System::build_jftd_frame() {
    // The JFTD frame starts at 900 + 3030 + 150 = 4080, 90 below the end of the basic frame at
    // 3990, and has the same height.
    const int top = Frames_Top + row(8) + 150;
    QGroupBox* f = frame(this, "Frame_Jftd", "JFTD設定", Left_Column, top, Left_Width, row(8) + 60);
    caption(f, "店ｺｰﾄﾞ", 120, row(0), 1200);
    In_MECD = numeric(f, "In_MECD", Field_Left, row(0), 900, 5);
    In_MECD->Set_Alignment(0);
    caption(f, "(ｺｰﾄﾞはﾊｲﾌﾝ抜きの数字５桁で指定します）", Field_Left, row(1), 4000);
    caption(f, "取引手数料", 120, row(2), 1200);
    In_JTesu = numeric(f, "In_JTesu", Field_Left, row(2), 900, 7);
    caption(f, "円", Field_Left + 960, row(2), 300);
    caption(f, "JFTD Web URL", 120, row(3), 1200);
    In_JFTDurl = text(f, "In_JFTDurl", row(3), 3840, 255);
    In_JFTDurl->Set_IMEMode(3);
    caption(f, "都市名", 120, row(4), 1200);
    In_JTosi = text(f, "In_JTosi", row(4), 2400, 20);
    In_JTosi->Set_IMEMode(4);
    caption(f, "店名", 120, row(5), 1200);
    In_JName = text(f, "In_JName", row(5), 3840, 40);
    In_JName->Set_IMEMode(4);
    caption(f, "Web用ﾕｰｻﾞID", 120, row(6), 1200);
    In_JUid = text(f, "In_JUid", row(6), 2400, 50);
    In_JUid->Set_IMEMode(3);
    caption(f, "ﾊﾟｽﾜｰﾄﾞ", 120, row(7), 1200);
    In_JPass = new pf::LineTextBox(f);
    pf::name_control(In_JPass, "In_JPass");
    In_JPass->setEchoMode(QLineEdit::Password);
    In_JPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    In_JPass->set_max_length(50);
    pf::set_geometry_twips(In_JPass, Field_Left, row(7), 2400, Row_Height);
}

// The forms and the printers: a list of forms and a printer list on each
// line; the third printer list is kept out of the user's way.
void F_System::build_printer_frame() {
    // row(3) + 60 = 1365 tall, for three rows of lists.
    QGroupBox* f =
        frame(this, "Frame_Printer", "用紙と印刷先ﾌﾟﾘﾝﾀ", Middle_Column, Frames_Top, Middle_Width, row(3) + 60);
    // Lists run from 780 to 2400 after the 660-wide captions; printer lists start 60 later at
    // 2460.
    constexpr int List_Left = 780, List_Width = 1620, Printer_Left = 2460, Printer_Width = 2900;
    caption(f, "納品書", 120, row(0), 660);
    In_Nohin = new Drop_Down_List(f, "In_Nohin");
    pf::set_geometry_twips(In_Nohin, List_Left, row(0), List_Width, Row_Height);
    caption(f, "請求書", 120, row(1), 660);
    In_Seikyu = new Drop_Down_List(f, "In_Seikyu");
    pf::set_geometry_twips(In_Seikyu, List_Left, row(1), List_Width, Row_Height);
    caption(f, "その他", Printer_Left - 660, row(2), 660);
    // Indexed by printer number, index 0 unused: printers 1 and 3 go on row 0, printer 2 on row 1
    // and printer 4 on row 2.
    const int printer_row[] = {0, 0, 1, 0, 2};
    for (int i = 1; i <= 4; ++i) {
        Print_Driver[i] = new Drop_Down_List(f, "Print_Driver", i);
        pf::set_geometry_twips(Print_Driver[i], Printer_Left, row(printer_row[i]), Printer_Width, Row_Height);
    }
    // Printer 3 shares row 0 with printer 1; hidden and without focus it neither covers printer 1
    // nor can be reached by keyboard.
    Print_Driver[3]->hide();
    Print_Driver[3]->setFocusPolicy(Qt::NoFocus);
    // Raised 30 and 60 taller than a row, so the button stays centred on row 2 under the two form
    // lists.
    N1 = button(f, "N1", "ﾚｲｱｳﾄ設定", List_Left, row(2) - 30, List_Width, Row_Height + 60);
    N1->setToolTip(QStringLiteral("納品書レイアウトの設定を行います"));
}

void F_System::build_logo_frame() {
    // 900 + 1365 + 150 = 2415, 150 below the printer frame.
    const int top = Frames_Top + row(3) + 150;
    QGroupBox* f = frame(this, "Frame_Logo", "伝票用ﾛｺﾞ(納品書・請求書の右肩に印刷する貴店ﾛｺﾞを指定します)",
                         Middle_Column, top, Middle_Width, row(7) + 60);
    const std::pair<int, const char*> captions[] = {{1, "店　名"}, {3, "住　所"}, {5, "口座等"}};
    for (const auto& [line, title] : captions) caption(f, title, 120, row(line - 1), 720);
    // Seven lines, index 0 of In_Logo unused; each runs from 900 over 5480 - 1020 = 4460, ending
    // 120 inside the frame.
    for (int i = 1; i <= 7; ++i) {
        In_Logo[i] = new InText_Multi(f);
        pf::name_control(In_Logo[i], "In_Logo", i);
        In_Logo[i]->Set_MaxLength(60);
        In_Logo[i]->Set_IMEMode(4);
        pf::set_geometry_twips(In_Logo[i], 900, row(i - 1), Middle_Width - 1020, Row_Height);
    }
}

void F_System::build_check_frame() {
    // The logo frame ends at 2415 + row(7) + 60 = 5160; adding row(7) + 210 puts this frame at
    // 5310, 150 lower.
    const int top = Frames_Top + row(3) + 150 + row(7) + 210;
    QGroupBox* f = frame(this, "Frame_AutoCheck", "自動ｱｯﾌﾟﾃﾞｰﾄﾁｪｯｸ", Middle_Column, top, 2700, row(1) + 30);
    In_AutoCheck = new Option_Group(f, "In_AutoCheck", {"使用する", "使用しない"}, 1200);
    pf::set_geometry_twips(In_AutoCheck, 120, row(0), 2400, Row_Height);
}

void F_System::build_database_box() {
    // The JFTD frame ends at 4080 + 3090 = 7170; 900 + 2 × 3090 + 300 = 7380 leaves 210 above the
    // caption.
    const int top = Frames_Top + 2 * (row(8) + 60) + 300;
    caption(this, "ﾃﾞｰﾀﾍﾞｰｽ接続先", Left_Column + 60, top, 1500);
    // Path box from 120 over 3960 to 4080, 60 before the button at 60 + 5460 - 1380 = 4140.
    DBpath = read_only(this, "DBpath", Left_Column + 60, top + Row_Step, Left_Width - 1500);
    auto* DbBtn = button(this, "DbBtn", "接続先変更", Left_Column + Left_Width - 1380, top + Row_Step - 30, 1380,
                         Row_Height + 60);
    DbBtn->setToolTip(QStringLiteral("接続先ﾃﾞｰﾀﾍﾞｰｽを変更します"));
}

// The buttons of the maintenance screens and of the update server.
void F_System::build_maintenance_buttons() {
    // The update-check frame ends at 5310 + 645 = 5955; the buttons start 150 lower at 6105.
    const int top = Frames_Top + row(3) + 150 + row(7) + 210 + row(1) + 150;
    // (5480 - 120) / 3 = 1786 in integer division; three buttons with two 60 gaps fill 5478 of the
    // 5480 column.
    const int width = (Middle_Width - 120) / 3;
    struct Maintenance_Button {
        const char* name;
        const char* title;
        const char* tip;
    };
    // The names stand as given and are not in position order: the second row holds S5, S4, S7.
    const Maintenance_Button rows[2][3] = {
        {{"S1", "ﾊﾞｯｸｱｯﾌﾟ", "ﾃﾞｰﾀのﾊﾞｯｸｱｯﾌﾟとﾃﾞｰﾀﾍﾞｰｽの最適化を行います"},
         {"S2", "ﾃﾞｰﾀ削除", "過去の不要なﾃﾞｰﾀを整理します"},
         {"S3", "ﾏｽﾀﾒﾝﾃ", "各ﾏｽﾀの追加や削除を行います"}},
        {{"S5", "LIVE UPDATE", "ｲﾝﾀｰﾈｯﾄに接続して住所辞書ﾃﾞｰﾀ等を更新します"},
         {"S4", "問合せﾒｰﾙ", "開発元会社に電子ﾒｰﾙを送信します"},
         {"S7", "J名簿更新", "JFTD会員名簿を更新します"}},
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            const Maintenance_Button& entry = rows[r][c];
            // Rows are 480 apart: the 390 default height plus a 90 gap.
            auto* b = button(this, entry.name, entry.title, Middle_Column + c * (width + 60), top + r * 480, width);
            b->setToolTip(qtext(entry.tip));
        }

    // The support transfer, which the maker must have agreed to first: the
    // two transfers in one frame, and over it a cover of the same caption
    // holding OPEN, which takes the cover off for this showing.
    const char* support_title = "ｵﾝﾗｲﾝｻﾎﾟｰﾄ (事前に開発元の承認が必要です)";
    // Below the two button rows: 6105 + 960 + 60 = 7125.
    const int support_top = top + 2 * 480 + 60;
    const int support_height = row(4) + 30;
    QGroupBox* transfer =
        frame(this, "Frame10", support_title, Middle_Column, support_top, Middle_Width, support_height);
    const Maintenance_Button transfers[] = {{"S8", "ﾃﾞｰﾀ ｱｯﾌﾟﾛｰﾄﾞ", "開発元に御店のﾃﾞｰﾀを送信し直接ｻﾎﾟｰﾄを受けます"},
                                            {"S9", "ﾃﾞｰﾀ ﾀﾞｳﾝﾛｰﾄﾞ", "開発元から御店のﾃﾞｰﾀを回収します"}};
    const char* lines[] = {"･･･開発元にﾃﾞｰﾀを送信してｻﾎﾟｰﾄを受ける時に使用します",
                           "･･･開発元に送信したﾃﾞｰﾀを回収します"};
    for (int i = 0; i < 2; ++i) {
        // Each transfer button sits 150 below its description line, in rows 0 and 2.
        button(transfer, transfers[i].name, transfers[i].title, 90, row(2 * i) + 150, 1380, Row_Height + 60)
            ->setToolTip(qtext(transfers[i].tip));
        QLabel* line = caption(transfer, lines[i], 1530, row(2 * i), Middle_Width - 1620);
        line->setWordWrap(true);
        // Wrapped descriptions get two row steps (690 twips) of height.
        line->resize(line->width(), pf::twips_to_pixels(2 * Row_Step));
    }
    // Same place as the transfer frame and 30 taller, so it covers it completely; raise keeps it
    // on top of its siblings, and the transfers stay unseen until the cover goes.
    QGroupBox* cover =
        frame(this, "Tobira", support_title, Middle_Column, support_top, Middle_Width, support_height + 30);
    cover->setAutoFillBackground(true);  // the transfers do not show through
    // OPEN sits near the cover's lower right: left 5480 - 1260 - 120 = 4100, top 1680 - 300 - 210
    // = 1170.
    button(cover, "BOPEN", "OPEN", Middle_Width - 1260 - 120, support_height - Row_Height - 210, 1260, Row_Height + 90);
    cover->raise();
}

// The notice that the online procedures fill and show while the screen
// waits for them (the postal dictionary update, the inquiry mail); they
// place it themselves.
void F_System::build_notice_box() {
    // Only sized, never placed, and left hidden; the procedures that use it position and show it.
    auto* box = new QFrame(this);
    pf::name_control(box, "MSG_Box");
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    pf::set_background(box, pf::rgb(255, 255, 192));
    pf::resize_twips(box, 5700, 1200);
    // Title and detail start empty and are found by their control names.
    QLabel* title = caption(box, "", 120, 120, 5460);
    pf::name_control(title, "MSG_Title");
    title->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 12, true));
    QLabel* detail = caption(box, "", 120, 540, 5460);
    pf::name_control(detail, "MSG_Detail");
    detail->setWordWrap(true);
    // Detail wraps over 600 twips, ending at 540 + 600 = 1140, inside the 1200-tall box.
    detail->resize(detail->width(), pf::twips_to_pixels(600));
    box->hide();
}

// The tab strip and its three pages; only the selected tab's page shows.
void F_System::build_information_pages() {
    TabStrip1 = new QTabBar(this);
    pf::name_control(TabStrip1, "TabStrip1");
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(false);
    TabStrip1->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 8));
    // Tabs are added in the same order as the pages below, so a tab index also indexes pages_.
    for (const char* tab : {Data_Tab, Version_Tab, News_Tab}) TabStrip1->addTab(qtext(tab));
    pf::set_geometry_twips(TabStrip1, Right_Column, Frames_Top, Right_Width, 360);
    // The strip spans 900 to 1260; pages start at 1245, overlapping it by 15, and are 9975 - 1245
    // - 120 = 8610 tall.
    const int page_top = Frames_Top + 345, page_height = 9975 - page_top - 120;
    for (const char* name : {"Page_Data", "Page_Version", "Page_News"}) {
        auto* page = new QFrame(this);
        pf::name_control(page, name);
        page->setFrameShape(QFrame::StyledPanel);
        // All three pages share one rectangle and lie on top of each other.
        pf::set_geometry_twips(page, Right_Column, page_top, Right_Width, page_height);
        pages_.push_back(page);
    }

    // Registered data: the last closed month and the counts of each kind.
    QWidget* data = pages_[0];
    caption(data, "月締処理済月分", 90, 150, 1410);
    GTDATE = read_only(data, "GTDATE", Page_Field_Left, 150, 1500);
    // Count columns at 1380, 2190 and 3000, each 780 wide with 30 between.
    const int count_left = 1380, count_width = 780;
    const char* columns[] = {"最新分", "過去分", "ﾄｰﾀﾙ"};
    for (int c = 0; c < 3; ++c) {
        QLabel* head = caption(data, columns[c], count_left + c * (count_width + 30), 1620, count_width);
        head->setAlignment(Qt::AlignCenter);
    }
    struct Count_Row {
        const char* title;
        std::vector<const char*> boxes;  // one: the total alone
        int top;
    };
    const Count_Row counts[] = {
        {"得意先登録件数", {"TOKUISAKI"}, 780},
        {"届け先登録件数", {"TODOKESAKI"}, 1140},
        {"売上登録件数", {"URIAGEN", "URIAGEO", "URIAGET"}, 1980},
        {"入金登録件数", {"NYUKINN", "NYUKINO", "NYUKINT"}, 2340},
        {"請求登録件数", {"SEIKYUN", "SEIKYUO", "SEIKYUT"}, 2700},
    };
    for (const Count_Row& r : counts) {
        caption(data, r.title, 90, r.top, count_left - 90);
        for (std::size_t c = 0; c < r.boxes.size(); ++c) {
            // A row with one box puts it in the total column: e.g. TOKUISAKI lands at 1380 + 2 ×
            // 810 = 3000.
            const int column = r.boxes.size() == 1 ? 2 : static_cast<int>(c);
            read_only(data, r.boxes[c], count_left + column * (count_width + 30), r.top, count_width)
                ->setAlignment(Qt::AlignRight);
        }
    }

    // Versions: dictionaries, the running program and its notes.
    QWidget* version = pages_[1];
    caption(version, "住所辞書ﾊﾞｰｼﾞｮﾝ", 90, 150, 1410);
    read_only(version, "ZIPVER", Page_Field_Left, 150, 1500);
    caption(version, "会員名簿ﾊﾞｰｼﾞｮﾝ", 90, 510, 1410);
    read_only(version, "JFTDVER", Page_Field_Left, 510, 1500);
    caption(version, "ﾌﾟﾛｸﾞﾗﾑﾊﾞｰｼﾞｮﾝ", 90, 870, 1410);
    // The program version label starts empty.
    lblVer = caption(version, "", Page_Field_Left, 870, 1500);
    pf::name_control(lblVer, "lblVer");
    caption(version, "更新情報", 90, 1260, 1500);
    verinf = new pf::MultiLineTextBox(version);
    pf::name_control(verinf, "verinf");
    verinf->setReadOnly(true);
    // 1590 + (8610 - 1710) = 8490, 120 above the page bottom; the news box below ends at the same
    // 8490.
    pf::set_geometry_twips(verinf, 120, 1590, Right_Width - 240, page_height - 1710);

    // The news.
    i_News = new pf::MultiLineTextBox(pages_[2]);
    pf::name_control(i_News, "i_News");
    i_News->setReadOnly(true);
    pf::set_geometry_twips(i_News, 120, 150, Right_Width - 240, page_height - 270);
}

}  // namespace orvane
