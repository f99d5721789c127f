/*
 * Runs the member directory screen: a bound grid of member shops, filtered either by an area level
 * taken from the delivery address in Meibo_Rec or by the code, name, prefecture, address and
 * mark-colour filters in the top band. Both paths build a List_Query and go through run, which
 * attaches DATA.mdb as the memo schema on the grid's connection, refreshes the data control and
 * sizes the grid. A hidden first column colours each row as it is filled, a hidden comment column
 * feeds the tooltips, and picking a row stores its shop code in Meibo_Kcd and opens the detail
 * view. Leaving brings back the form held in Meibo_Rec.Caller_Form.
 */
#include "app/relay/j_meibo.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolTip>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/relay_records.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/list_routines.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "app/relay/j_meibo_view.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/keys.h"
#include "platform/forms/line_text_box.h"
#include "platform/forms/message_box.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

// Shop code of the most recently picked row, set just before the detail view opens.
std::string Meibo_Kcd;

namespace pf = platform::forms;
namespace db = platform::db;

namespace {

constexpr int Width_Twips = 15175;
constexpr int Height_Twips = 10465;
constexpr int Bar_Top = 10090;
// Bounds of level_, which B2 lowers and B3 raises.
constexpr int Lowest_Level = 1;
constexpr int Highest_Level = 8;

constexpr pf::OleColor Background = 0xE0E0E0;
constexpr pf::OleColor Band = 0x800000;
constexpr pf::OleColor White = 0xFFFFFF;
constexpr pf::OleColor Focus_Color = 0xC0C0FF;

// The row colours of the marks, and the option captions with their colours.
pf::OleColor mark_color(const std::string& mark) {
    // The marks "1" to "3" each have a row colour; any other mark, blank included, gives white.
    if (mark == "1") return 0xFFF2DE;
    if (mark == "2") return 0xD4D3FF;
    if (mark == "3") return 0x97FFD2;
    return White;
}
struct Color_Option {
    const char* caption;
    pf::OleColor fore;
    int left;
};
// One option per colour filter in band order; an option's index is the value Meibo_Sql_Create
// passes as the colour, and the first option leaves the colour unset.
constexpr Color_Option Color_Options[] = {
    {"全て", 0x000000, 90}, {"水色", 0x808000, 1020}, {"ﾋﾟﾝｸ", 0xFF00FF, 2025}, {"緑", 0x00C000, 3045}};

QString qtext(const std::string& s) { return QString::fromStdString(s); }

QLabel* white_label(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    pf::name_control(label, name);
    pf::set_foreground(label, White);
    pf::move_twips(label, left, top);
    label->adjustSize();
    return label;
}

// "2010-01-15" -> "2010/1/15".
std::string version_text(const std::string& stored) {
    // Only the first ten characters (the date) are used; text that does not split into three parts
    // is returned unchanged, and toInt drops leading zeros.
    const QStringList parts = QString::fromStdString(stored).left(10).split('-');
    if (parts.size() != 3) return stored;
    return QStringLiteral("%1/%2/%3").arg(parts[0].toInt()).arg(parts[1].toInt()).arg(parts[2].toInt()).toStdString();
}

// DATA.mdb on the directory's connection, for the marks of J_MEMO.
void attach_memo(db::Database& jftd) {
    const auto attached =
        jftd.scalar("SELECT count(*) FROM pragma_database_list WHERE name = ?", {std::string(Meibo_Memo_Schema)});
    if (attached && std::get<std::int64_t>(*attached) > 0) return;
    jftd.attach(Data_Mdb_Path, Meibo_Memo_Schema);
}

}  // namespace

// A frameless child window of the main frame, with its own background and font.
J_MEIBO::J_MEIBO() : Screen("J_MEIBO", nullptr, Qt::FramelessWindowHint) {
    set_mdi_child(true);
    setWindowTitle(QStringLiteral(" 組合員名簿"));
    setAutoFillBackground(true);
    pf::set_background(this, Background);
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    build_band();
    build_grid();
    build_bar();
    connect_filters();
}

void J_MEIBO::build_band() {
    auto* band = new QLabel(this);
    pf::name_control(band, "Label2");
    band->setAutoFillBackground(true);
    pf::set_background(band, Band);
    // The band starts beyond the screen's top-left corner, so it covers the whole top edge.
    pf::set_geometry_twips(band, -150, -30, 15405, 735);
    white_label(this, "Label1", "検索条件", 60, 60);

    In_CD = new pf::LineTextBox(this);
    pf::name_control(In_CD, "In_CD");
    In_CD->set_max_length(6);
    pf::set_geometry_twips(In_CD, 60, 330, 975, 345);
    In_Name = new InText(this);
    pf::name_control(In_Name, "In_Name");
    In_Name->Set_MaxLength(20);
    In_Name->Set_IMEMode(4);
    In_Name->Set_Text("");
    In_Name->Set_BackColor(White);
    pf::set_geometry_twips(In_Name, 1035, 330, 2985, 345);
    In_Todofuken = new QComboBox(this);
    pf::name_control(In_Todofuken, "In_Todofuken");
    In_Todofuken->setMaxVisibleItems(35);
    pf::set_geometry_twips(In_Todofuken, 4020, 330, 1245, 345);
    In_Addr = new pf::LineTextBox(this);
    pf::name_control(In_Addr, "In_Addr");
    In_Addr->set_max_length(20);
    pf::set_geometry_twips(In_Addr, 5250, 330, 1935, 345);
    for (QWidget* box : {static_cast<QWidget*>(In_CD), static_cast<QWidget*>(In_Addr)}) pf::set_background(box, White);

    auto* frame = new QFrame(this);
    pf::name_control(frame, "Frame2");
    frame->setAutoFillBackground(true);
    pf::set_background(frame, White);
    pf::set_geometry_twips(frame, 7980, 330, 4005, 345);
    QFont bold = font();
    bold.setBold(true);
    // The loop runs over i_Color and reads Color_Options at the same index, so each option gets
    // that entry's caption, colour and left position.
    for (std::size_t i = 0; i < i_Color.size(); ++i) {
        const Color_Option& o = Color_Options[i];
        auto* option = new QRadioButton(QString::fromUtf8(o.caption), frame);
        pf::name_control(option, "i_Color", static_cast<int>(i));
        option->setFont(bold);
        pf::set_foreground(option, o.fore);
        pf::set_geometry_twips(option, o.left, 30, 930, 285);
        i_Color[i] = option;
    }
    // The first option starts checked, so the first filtered list has no colour filter.
    i_Color[0]->setChecked(true);

    LVer = white_label(this, "LVer", "", 12060, 120);
    LVer->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9.75));
    EXIT = new pf::PictureButton(QStringLiteral("戻る"), this);
    pf::name_control(EXIT, "EXIT");
    pf::set_geometry_twips(EXIT, 13860, 60, 1245, 600);
}

void J_MEIBO::build_grid() {
    Data1 = new pf::GridDataControl(this);
    pf::name_control(Data1, "Data1");
    vaSpread1 = new pf::Grid(this);
    pf::name_control(vaSpread1, "vaSpread1");
    pf::set_geometry_twips(vaSpread1, 60, 720, 15105, 9285);
    // Each entry is header, field and width; a width of 0 hides the column.
    std::vector<pf::GridColumn> columns = {
        {"", "COLOR", 0},
        {"", "COMMENT", 0},
        {"", "都道府県", 0},
        {"店ｺｰﾄﾞ", "会員店コード", 8},
        {"設備", "設備", 0},
        {"会員店名", "会員店名", 24.5},
        {"所在地住所", "所在地住所", 26.25},
        {"TEL", "注文配達店向け電話番号", 13},
        {"FAX", "FAX", 12.62},
        {"無料配達地域", "無料配達地域", 32.35},
        {"有料配達地域", "有料配達地域", 27},
        {"営業時間1", "営業時間1", 27.62},
        {"営業時間2", "営業時間2", 26.87},
        {"定休日", "定休日", 23},
        {"取扱品目", "取扱品目", 11.25},
    };
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // COLOR, COMMENT, the prefecture and the equipment column are hidden but still carry data
        // for colouring, tooltips and filtering.
        columns[i].hidden = columns[i].width == 0;
        // Only the first column raises the fill event; the handler receives it as 1-based column
        // 1.
        columns[i].fill_event = i == 0;  // only the mark colours the row
    }
    vaSpread1->Set_Columns(std::move(columns));
    vaSpread1->Set_Data_Fill_Handler([this](int col, int row) {
        if (col == 1) Row_Color(row);
    });
    connect(vaSpread1, &pf::Grid::RowPick, this, [this](int, int row) { Row_Pick(row); });
    // Tooltip events go to the viewport, not the grid, so the filter sits there.
    vaSpread1->viewport()->installEventFilter(this);
}

void J_MEIBO::build_bar() {
    auto* bar = new QFrame(this);
    pf::name_control(bar, "Frame1");
    bar->setAutoFillBackground(true);
    pf::set_background(bar, 0x000000);
    pf::set_geometry_twips(bar, 0, Bar_Top, 15285, 435);
    struct Bar_Button {
        pf::PictureButton** button;
        const char* name;
        const char* caption;
        const char* tip;
        int left;
    };
    const Bar_Button buttons[] = {
        {&B2, "B2", "広げる", "表示範囲を広げます", 1395},
        {&B3, "B3", "狭める", "表示反映を狭めます", 2760},
        {&B4, "B4", "全国版", "全国版を表示します", 4125},
        {&B5, "B5", "Excel", "画面に表示している一覧をEXCELに出力します", 5490},
    };
    for (const Bar_Button& b : buttons) {
        auto* button = new pf::PictureButton(QString::fromUtf8(b.caption), bar);
        pf::name_control(button, b.name);
        button->setToolTip(QString::fromUtf8(b.tip));
        pf::set_geometry_twips(button, b.left, 15, 1365, 360);
        *b.button = button;
    }
    white_label(bar, "L_Aria", "表示ｴﾘｱ", 7020, 90);
    L_Kinrin = white_label(bar, "L_Kinrin", "", 7980, 60);
    // The record count, at the right of the bar.
    pf::set_geometry_twips(Data1, 12750, 10100, 2415, 390);
    // Data1 was created in build_grid before the bar frame, so it is raised to stay above the bar.
    Data1->raise();
}

void J_MEIBO::connect_filters() {
    struct Text_Filter {
        QWidget* field;
        std::size_t flag;
    };
    // changed_ holds one flag per text filter: 0 code, 1 name, 2 address.
    auto set_changed = [this](std::size_t flag) { changed_[flag] = true; };
    connect(In_CD, &pf::LineTextBox::Change, this, [set_changed] { set_changed(0); });
    connect(In_Name, &InText::Change, this, [set_changed] { set_changed(1); });
    connect(In_Addr, &pf::LineTextBox::Change, this, [set_changed] { set_changed(2); });
    for (const Text_Filter f : {Text_Filter{In_CD, 0}, Text_Filter{In_Name, 1}, Text_Filter{In_Addr, 2}}) {
        auto* line = qobject_cast<pf::LineTextBox*>(f.field);
        // Gaining focus clears the field's changed flag; only the code and address boxes select
        // their text and take the focus colour, as the name field is not a LineTextBox and line is
        // null for it.
        pf::on_got_focus(f.field, Guarded(f.field, [this, f, line] {
                             changed_[f.flag] = false;
                             if (!line) return;
                             line->selectAll();
                             pf::set_background(line, Focus_Color);
                         }));
        pf::on_lost_focus(f.field, Guarded(f.field, [this, f, line] {
                              if (line) pf::set_background(line, White);
                              // The list is queried again only when the field changed while it had
                              // focus.
                              if (changed_[f.flag]) Meibo_Sql_Create();
                          }));
    }
    pf::on_got_focus(In_Todofuken, [this] { pf::set_background(In_Todofuken, Focus_Color); });
    pf::on_lost_focus(In_Todofuken, [this] { pf::set_background(In_Todofuken, White); });
    // activated fires only on a user's pick, so setting the index in code (as B4_Click does) does
    // not query here.
    connect(In_Todofuken, &QComboBox::activated, this, Guarded(In_Todofuken, [this] { Meibo_Sql_Create(); }));

    // Enter and Shift+Enter walk the band (the name field moves on by itself).
    auto walk = [](QWidget* forward, QWidget* back) {
        return [forward, back](int& key, int& shift) {
            // Setting key to 0 keeps the box from handling Enter itself; the order runs code,
            // name, prefecture, address and back to code.
            if (key != pf::vk::Return) return;
            ((shift & pf::kShiftMask) ? back : forward)->setFocus();
            key = 0;
        };
    };
    connect(In_CD, &pf::LineTextBox::KeyDown, this, walk(In_Name, In_Addr));
    connect(In_Addr, &pf::LineTextBox::KeyDown, this, walk(In_CD, In_Todofuken));
    // Enter on the prefecture box is handled in eventFilter.
    In_Todofuken->installEventFilter(this);
    pf::Screen::set_tab_order({In_CD, In_Name, In_Todofuken, In_Addr});

    for (QRadioButton* option : i_Color)
        connect(option, &QRadioButton::clicked, this, Guarded(option, [this] { Meibo_Sql_Create(); }));
    connect(B2, &QPushButton::clicked, this, Guarded(B2, [this] { B2_Click(); }));
    connect(B3, &QPushButton::clicked, this, Guarded(B3, [this] { B3_Click(); }));
    connect(B4, &QPushButton::clicked, this, Guarded(B4, [this] { B4_Click(); }));
    connect(B5, &QPushButton::clicked, this, Guarded(B5, [this] { B5_Click(); }));
    connect(EXIT, &QPushButton::clicked, this, [this] { EXIT_Click(); });
}

bool J_MEIBO::eventFilter(QObject* watched, QEvent* event) {
    // Enter moves on to the address box and Shift+Enter back to the name field; returning true
    // keeps the combo box from seeing the key.
    if (watched == In_Todofuken && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ((key->modifiers() & Qt::ShiftModifier) ? static_cast<QWidget*>(In_Name) : In_Addr)->setFocus();
            return true;
        }
    }
    // The tooltip is the hidden comment of the row under the pointer; an empty comment hides any
    // tooltip, and the event is consumed either way.
    if (watched == vaSpread1->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = vaSpread1->indexAt(help->pos());
        const QString tip = index.isValid() ? Tip_Of_Row(index.row() + 1) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, vaSpread1->viewport());
        return true;
    }
    return Screen::eventFilter(watched, event);
}

QString J_MEIBO::Tip_Of_Row(int row) const {
    // Column 2 is the hidden COMMENT column.
    if (row < 1) return {};
    return qtext(vaSpread1->GetText(2, row).value_or(""));
}

// ---- load -----------------------------------------------------------------

void J_MEIBO::Form_Load() {
    loading_ = true;
    setEnabled(false);
    set_window_twips(0, 0, Width_Twips, Height_Twips);
    // The data control uses the directory's connection and the grid is bound to it before any
    // query runs.
    Data1->Set_ConnectionString(Ado_Conn_Jftd);
    vaSpread1->Set_DataSource(Data1);
    // Each step is wrapped on its own, so a failure leaves the rest of the load running: no
    // prefecture list, no area or no version label.
    Ignore_Failure([&] { fill_prefectures(); });
    Ignore_Failure([&] { find_destination(); });
    // The level is the zip's character count: "1000001" gives 7, and an empty zip gives 0 with B2
    // disabled.
    level_ = static_cast<int>(QString::fromStdString(area_.zip).size());
    B2->setEnabled(!area_.zip.empty());
    // B3 starts disabled; B2_Click enables it.
    B3->setEnabled(false);
    Meibo_Area_Sql();
    Ignore_Failure([&] { show_version(); });
    setEnabled(true);
    loading_ = false;
}

void J_MEIBO::Form_Activate() {
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(QStringLiteral(" 組合員名簿"));
}

void J_MEIBO::fill_prefectures() {
    In_Todofuken->clear();
    In_Todofuken->addItem(QStringLiteral("全て"));
    // Each prefecture appears once, ordered by its lowest CD, after the first entry that selects
    // all.
    for (const db::Row& row :
         Jftd_Db().query(R"(SELECT "都道府県" FROM M_TODOFUKEN GROUP BY "都道府県" ORDER BY min(CD))"))
        In_Todofuken->addItem(qtext(row.text("都道府県")));
    In_Todofuken->setCurrentIndex(0);
}

void J_MEIBO::find_destination() {
    // area_ is reset first, so an address that cannot be split leaves only the zip and no stale
    // prefecture or city.
    area_ = Meibo_Area{};
    area_.zip = Trim_Text(Meibo_Rec.Todoke_Zip);
    const std::string address = Trim_Text(Meibo_Rec.Todoke_Addr);
    const Meibo_Address_Parts parts = Meibo_Address_Split(address);
    if (!parts.known) return;
    area_.prefecture = parts.prefecture;
    area_.city = Meibo_City_Find(Jftd_Db(), address, parts.city_start);
}

void J_MEIBO::show_version() {
    // The first row by rowid is used; a missing row or null version leaves the label empty, and
    // adjustSize runs either way.
    db::Rows rows = Jftd_Db().query("SELECT Version FROM VER ORDER BY rowid LIMIT 1");
    if (rows.next() && !rows.row().is_null("Version"))
        LVer->setText(qtext(version_text(rows.row().text("Version")) + "の名簿"));
    LVer->adjustSize();
}

// ---- queries --------------------------------------------------------------

void J_MEIBO::run(const List_Query& query) {
    pf::HourglassScope wait;
    vaSpread1->Set_ReDraw(false);
    try {
        // The memo schema is attached before the record source is set, as the queries read the
        // marks of J_MEMO through it.
        attach_memo(Data1->database());
        Data1->Set_RecordSource(query.sql, query.params);
        Data1->Refresh();
    } catch (const std::exception& e) {
        // The list stays empty; the screen stays usable.
        platform::log::write("relay", std::string("J_MEIBO: ") + e.what());
        // On failure the grid is emptied, the count shows "0件" and drawing resumes; the busy
        // cursor is turned off before the modal message.
        vaSpread1->Set_MaxRows(0);
        Data1->Set_Caption("0件");
        vaSpread1->Set_ReDraw(true);
        pf::set_hourglass(false);
        pf::message_box("会員名簿を読めませんでした。\r\n" + Error_Description(e, "relay"), pf::MsgButtons::Ok,
                        "エラー", pf::MsgIcon::Exclamation);
        return;
    }
    // Rows follow the record count, and the caption shows it, such as "125件".
    vaSpread1->Set_MaxRows(static_cast<int>(Data1->RecordCount()));
    vaSpread1->Set_UserColAction(1);
    Data1->Set_Caption(std::to_string(Data1->RecordCount()) + "件");
    vaSpread1->Set_ReDraw(true);
}

void J_MEIBO::Meibo_Sql_Create() {
    Meibo_Filters f;
    f.code = In_CD->text().toStdString();
    f.name = In_Name->Text();
    f.prefecture = In_Todofuken->currentText().toStdString();
    f.address = In_Addr->text().toStdString();
    // Starting at 1 leaves the colour at its default when the first option is checked.
    for (std::size_t i = 1; i < i_Color.size(); ++i)
        if (i_Color[i]->isChecked()) f.color = static_cast<int>(i);
    run(Meibo_Filter_Query(f));
}

void J_MEIBO::Meibo_Area_Sql() {
    const Meibo_Area_Result r = Meibo_Area_Query(level_, area_);
    // The label changes only when the area query yields text; otherwise its previous text stays.
    if (r.kinrin) {
        L_Kinrin->setText(qtext(*r.kinrin));
        L_Kinrin->adjustSize();
    }
    run(r.query);
}

void J_MEIBO::Row_Color(int row) {
    vaSpread1->Set_Row_Color(row, mark_color(Trim_Text(vaSpread1->GetText(1, row).value_or(""))));
}

// ---- buttons --------------------------------------------------------------

void J_MEIBO::B2_Click() {
    In_CD->setFocus();
    // Level 7 goes to 6; level 2 goes to Lowest_Level and disables B2; below 2 nothing runs. After
    // any change B3 is enabled again.
    if (level_ < 2) return;
    if (level_ == 2) {
        level_ = Lowest_Level;
        B2->setEnabled(false);
    } else {
        --level_;
    }
    Meibo_Area_Sql();
    B3->setEnabled(true);
}

void J_MEIBO::B3_Click() {
    In_CD->setFocus();
    // Level 6 goes to 7 and 7 to 8 with B3 still enabled; a click at 8 disables B3 and runs the
    // area query at 8; above 8 nothing runs.
    if (level_ > Highest_Level) return;
    if (level_ == Highest_Level)
        B3->setEnabled(false);
    else
        ++level_;
    Meibo_Area_Sql();
    B2->setEnabled(true);
}

void J_MEIBO::B4_Click() {
    In_CD->setFocus();
    // The text filters and the prefecture are cleared, the colour option is kept, and the filter
    // query runs directly.
    In_CD->setText({});
    In_Name->Set_Text("");
    In_Name->Set_BackColor(White);
    In_Addr->setText({});
    In_Todofuken->setCurrentIndex(0);
    L_Kinrin->clear();
    Meibo_Sql_Create();
}

void J_MEIBO::B5_Click() {
    In_CD->setFocus();
    // Exports only when rows are shown; the screen is enabled again afterwards.
    if (vaSpread1->MaxRows() == 0) return;
    List_Export_Excel(*vaSpread1, "会員名簿", B5, this);
    setEnabled(true);
}

void J_MEIBO::Row_Pick(int row) {
    // Rows outside the grid and rows with an empty shop code (column 4) open nothing.
    if (row < 1 || row > vaSpread1->MaxRows()) return;
    const std::string code = Trim_Text(vaSpread1->GetText(4, row).value_or(""));
    if (code.empty()) return;
    Meibo_Kcd = code;
    J_Meibo_View_Show();
}

void J_MEIBO::EXIT_Click() {
    // The caller comes back only when unload() reports that this screen closed.
    if (unload()) show_caller();
}

// The slip screen that opened the directory comes back to the front (the
// relay order screen hides itself while the directory is open).
void J_MEIBO::show_caller() {
    QWidget* caller = Meibo_Rec.Caller_Form.data();
    // With no caller recorded nothing is shown.
    if (!caller) return;
    caller->show();
    if (auto* screen = qobject_cast<pf::Screen*>(caller))
        screen->activate();
    else
        caller->activateWindow();
}

void J_MEIBO_Show() {
    // A loaded directory is brought forward instead of opening a second copy.
    if (auto* open = qobject_cast<J_MEIBO*>(pf::Screen::find_screen("J_MEIBO"))) {
        open->activate();
        return;
    }
    (new J_MEIBO)->show_modeless();
}

}  // namespace orvane
