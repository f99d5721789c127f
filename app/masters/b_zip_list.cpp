/*
 * An address search that narrows postal entries by prefecture, then city, then town kana initial.
 * Choosing a prefecture radio refills the city list (vaSpread1) and the town list (vaSpread3). A
 * city row or a kana button narrows only the town list. Picking a town row writes its postal code
 * and address into Zip_Rec and closes. The current filter lives in prefecture_, city_ and
 * initial_, which every handler changes and Town_List_Refresh reads. Zip_Rec.Chosen is 0 from load
 * and becomes -1 only on a pick, which tells the caller whether anything was chosen.
 */
#include "app/masters/b_zip_list.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/system_records.h"
#include "app/core/records/zip_records.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "app/masters/zip_list_buttons.h"
#include "app/masters/zip_list_query.h"
#include "platform/text/characters.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;
namespace db = platform::db;

namespace {

// Sizes are in twips. The prefectures sit in nine regional columns of kRegionWidth each, with each
// radio kButtonPitch below the previous one.
constexpr int kWidth = 14100, kHeight = 9000;
constexpr int kRegionCount = 9;
constexpr int kRegionWidth = 955, kButtonPitch = 285;
constexpr int kListTop = 3660, kListHeight = 4680;
constexpr pf::OleColor kBackground = pf::rgb(224, 224, 224);
constexpr pf::OleColor kWhite = pf::rgb(255, 255, 255);

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A grid's data control on a query; a dictionary that cannot be read
// leaves the grid empty, and the screen usable.
void fill(pf::GridDataControl* data, pf::Grid* grid, const List_Query& query) {
    // If the refresh fails, MaxRows is set to 0, so the grid shows no rows rather than a count
    // left from an earlier query.
    data->Set_RecordSource(query.sql, query.params);
    bool refreshed = false;
    Ignore_Failure([&] {
        data->Refresh();
        refreshed = true;
    });
    grid->Set_MaxRows(refreshed ? static_cast<int>(data->RecordCount()) : 0);
}

}  // namespace

B_Zip_List::B_Zip_List()
    : Screen("B_Zip_List", Main_Frame::Loaded(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral(" 住所検索"));
    pf::resize_twips(this, kWidth, kHeight);
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, kBackground);
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    build_prefectures();
    build_kana();
    build_lists();
}

// ---- layout ---------------------------------------------------------------

void B_Zip_List::build_prefectures() {
    auto* frame = new QGroupBox(QStringLiteral("都道府県"), this);
    pf::name_control(frame, "Frame1");
    pf::set_geometry_twips(frame, 60, 60, 8700, 3120);

    // Buttons are counted per region so that each box fits its column. For example, 7 buttons give
    // a box 7*285+90 = 2085 twips high.
    std::array<int, kRegionCount> in_region{};
    // Prefecture numbers run from 1 to Prefecture_Count. Option2_ and the button group ids use the
    // same numbers.
    for (int i = 1; i <= Prefecture_Count; ++i) ++in_region[static_cast<std::size_t>(Prefecture_Button_At(i).region)];
    for (int r = 0; r < kRegionCount; ++r) {
        auto* box = new QFrame(frame);
        pf::name_control(box, "Shape1", r);
        box->setFrameShape(QFrame::Box);
        pf::set_geometry_twips(box, 120 + r * kRegionWidth, 300, kRegionWidth - 40,
                               in_region[static_cast<std::size_t>(r)] * kButtonPitch + 90);
        // The boxes are sent behind the radios so that they do not cover them.
        box->lower();
    }

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    std::array<int, kRegionCount> placed{};
    for (int i = 1; i <= Prefecture_Count; ++i) {
        const Prefecture_Button& b = Prefecture_Button_At(i);
        auto* option = new QRadioButton(qtext(b.caption), frame);
        pf::name_control(option, "Option2", i);
        // k is the button's place within its region. For example, the third button of region 2
        // sits at x = 165+2*955 = 2075 and y = 345+2*285 = 915.
        const int k = placed[static_cast<std::size_t>(b.region)]++;
        pf::set_geometry_twips(option, 165 + b.region * kRegionWidth, 345 + k * kButtonPitch, kRegionWidth - 130, 270);
        group->addButton(option, i);
        // toggled fires both for the button turned on and for the one turned off. Checking `on`
        // makes each choice run Option2_Click once.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option2_Click(i);
        });
        Option2_[static_cast<std::size_t>(i)] = option;
    }
}

void B_Zip_List::build_kana() {
    auto* frame = new QGroupBox(QStringLiteral("町域"), this);
    pf::name_control(frame, "Frame2");
    pf::set_geometry_twips(frame, 8820, 60, 5220, 3120);
    for (int i = 0; i < Kana_Button_Count; ++i) {
        const Kana_Button& k = Kana_Button_At(i);
        auto* button = new QPushButton(qtext(k.caption), frame);
        pf::name_control(button, "C", i);
        // A button with a negative row is placed alone at the bottom. The others sit on a grid of
        // 510 by 480 twips.
        if (k.row < 0)
            pf::set_geometry_twips(button, 60, 2700, 1500, 330);
        else
            pf::set_geometry_twips(button, 60 + k.column * 510, 300 + k.row * 480, 480, 450);
        // Kana buttons never take the focus. C_Click also moves the focus to DUMM_.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, i] { C_Click(i); });
        C_[static_cast<std::size_t>(i)] = button;
    }
}

void B_Zip_List::build_lists() {
    auto* caption = new QLabel(QStringLiteral("検索地名"), this);
    pf::name_control(caption, "Label4", 5);
    pf::set_geometry_twips(caption, 60, 3240, 1000, 330);
    o_Chimei_ = new QLabel(this);
    pf::name_control(o_Chimei_, "o_Chimei");
    o_Chimei_->setAutoFillBackground(true);
    pf::set_background(o_Chimei_, kWhite);
    pf::set_geometry_twips(o_Chimei_, 1080, 3240, 4000, 330);
    Label2_ = new QLabel(this);
    pf::name_control(Label2_, "Label2");
    pf::set_geometry_twips(Label2_, 5160, 3240, 1200, 330);
    LVer_ = new QLabel(this);
    pf::name_control(LVer_, "LVer");
    LVer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pf::set_geometry_twips(LVer_, 10040, 3240, 4000, 330);

    Data1_ = new pf::GridDataControl(this);
    pf::name_control(Data1_, "Data1");
    Data1_->hide();
    Data3_ = new pf::GridDataControl(this);
    pf::name_control(Data3_, "Data3");
    Data3_->hide();

    vaSpread1_ = new pf::Grid(this);
    pf::name_control(vaSpread1_, "vaSpread1");
    pf::set_geometry_twips(vaSpread1_, 60, kListTop, 3000, kListHeight);
    vaSpread1_->Set_Columns({{"市区郡町村", "SHI", 20}});
    vaSpread1_->Set_Data_Fill_Handler([this](int col, int row) { vaSpread1_DataFill(col, row); });
    connect(vaSpread1_, &pf::Grid::RowPick, this, &B_Zip_List::vaSpread1_RowPick);

    vaSpread3_ = new pf::Grid(this);
    pf::name_control(vaSpread3_, "vaSpread3");
    pf::set_geometry_twips(vaSpread3_, 3120, kListTop, 10920, kListHeight);
    vaSpread3_->Set_Columns({{"〒", "ZIP", 9}, {"町域", "MACHI", 34}, {"住所", "ADDR", 48}});
    connect(vaSpread3_, &pf::Grid::RowPick, this, &B_Zip_List::vaSpread3_RowPick);

    DUMM_ = new QLineEdit(this);
    pf::name_control(DUMM_, "DUMM");
    // DUMM_ is a 15-by-15 twip box in the bottom-left corner that serves only as a focus target.
    pf::set_geometry_twips(DUMM_, 0, kHeight - 15, 15, 15);

    EXIT_ = new pf::PictureButton(QStringLiteral("戻る"), this);
    pf::name_control(EXIT_, "EXIT");
    pf::set_geometry_twips(EXIT_, kWidth - 1260, kListTop + kListHeight + 60, 1200, 540);
    connect(EXIT_, &QPushButton::clicked, this, [this] { unload(); });
}

// ---- load -----------------------------------------------------------------

void B_Zip_List::Form_Load() {
    setEnabled(false);
    if (const Main_Frame* frame = Main_Frame::Loaded()) move(frame->pos());

    // Until a prefecture is chosen, the lists show those of 北海道.
    Data1_->Set_ConnectionString(Ado_Conn_Zip);
    Data3_->Set_ConnectionString(Ado_Conn_Zip);
    vaSpread1_->Set_DataSource(Data1_);
    vaSpread3_->Set_DataSource(Data3_);
    // Prefecture 1 is the first button.
    const std::string first(Prefecture_Button_At(1).name);
    fill(Data1_, vaSpread1_, Zip_City_List_Query(first));
    fill(Data3_, vaSpread3_, Zip_Town_List_Query(first, "", ""));

    // Chosen 0 tells the caller that closing with 戻る chose nothing. The filter must be cleared
    // before select_shop_prefecture, because checking a radio there sets prefecture_ again through
    // Option2_Click.
    Zip_Rec.Chosen = 0;
    prefecture_.clear();
    city_.clear();
    initial_.clear();

    select_shop_prefecture();
    show_edition();
    setEnabled(true);
}

void B_Zip_List::select_shop_prefecture() {
    // A shop whose prefecture cannot be read starts in 東京都; the log says why.
    std::string name = "東京都";
    Ignore_Failure([&] {
        // The first two characters of System_Rec.MECD are looked up as the prefecture code.
        const std::string code(platform::text::left_characters(System_Rec.MECD, 2));
        if (const auto found = Jftd_Db().scalar(R"(SELECT "都道府県" FROM M_TODOFUKEN WHERE CD = ?)", {code}))
            name = Value_Text(From_Db(*found));
    });
    // Any other name leaves no button on; the user chooses one.
    if (const std::optional<int> index = Prefecture_Index(name))
        Option2_[static_cast<std::size_t>(*index)]->setChecked(true);
}

void B_Zip_List::show_edition() {
    Ignore_Failure([&] {
        // If there is no row, or the text is not a date, LVer_ stays blank. Otherwise it shows
        // year/month/day with no leading zeros, followed by 版.
        const std::optional<db::Value> version = Zip_Db().scalar("SELECT Version FROM VER LIMIT 1");
        if (!version) return;
        const std::optional<Date> day = Date_From_Db_Text(Value_Text(From_Db(*version)));
        if (!day) return;
        LVer_->setText(qtext(std::to_string(static_cast<int>(day->year())) + "/" +
                             std::to_string(static_cast<unsigned>(day->month())) + "/" +
                             std::to_string(static_cast<unsigned>(day->day())) + "版"));
    });
}

// ---- events ---------------------------------------------------------------

void B_Zip_List::Option2_Click(int index) {
    // A new prefecture drops the chosen city but keeps the kana initial.
    prefecture_ = std::string(Prefecture_Button_At(index).name);
    city_.clear();
    fill(Data1_, vaSpread1_, Zip_City_List_Query(prefecture_));
    Town_List_Refresh();
}

void B_Zip_List::C_Click(int index) {
    // The focus goes to DUMM_. An empty initial clears both Label2_ and the initial filter, while
    // any other initial is shown with 行 after it.
    DUMM_->setFocus();
    initial_ = std::string(Kana_Button_At(index).initial);
    Label2_->setText(initial_.empty() ? QString() : qtext(initial_ + "行"));
    Town_List_Refresh();
}

void B_Zip_List::vaSpread1_RowPick(int /*col*/, int row) {
    // Picks outside the data rows are ignored.
    if (row < 1) return;
    // A null city becomes an empty string.
    city_ = Value_Text(Null_Conv(Value(vaSpread1_->GetText(1, row).value_or("")), std::string()));
    Town_List_Refresh();
}

void B_Zip_List::vaSpread1_DataFill(int col, int row) {
    // Each row is coloured once, from its first column.
    if (row < 1 || col != 1) return;
    const QString city = qtext(vaSpread1_->GetText(1, row).value_or(""));
    pf::OleColor back = Color_Table[3];  // towns and villages of a county
    // Names ending in 市 are white and names ending in 区 get Color_Table[2].
    if (city.endsWith(QStringLiteral("市")))
        back = kWhite;
    else if (city.endsWith(QStringLiteral("区")))
        back = Color_Table[2];
    vaSpread1_->Set_Row_Color(row, back);
}

void B_Zip_List::Town_List_Refresh() {
    // The hourglass is shown while the town query runs. The caption shows the prefecture and city
    // as one string.
    Hourglass(-1);
    fill(Data3_, vaSpread3_, Zip_Town_List_Query(prefecture_, city_, initial_));
    o_Chimei_->setText(qtext(prefecture_ + city_));
    Hourglass(0);
}

void B_Zip_List::vaSpread3_RowPick(int /*col*/, int row) {
    if (row < 1) return;
    // Only the first slot is filled: postal code from column 1 and address from column 3. Count 1
    // and Chosen -1 tell the caller one entry was picked.
    Zip_Rec.Zip_List[0] = vaSpread3_->GetText(1, row).value_or("");
    Zip_Rec.Addr_List[0] = vaSpread3_->GetText(3, row).value_or("");
    Zip_Rec.Count = 1;
    Zip_Rec.Chosen = -1;
    unload();
}

}  // namespace orvane
