/*
 * Lists the unsent relay slips held in the temporary database's work table W_JFTD_UPLOAD, in a
 * grid bound through the hidden Data1. Each tick is the row's FLG in that table, so the send reads
 * exactly what is ticked. shown_ keeps a copy of the rows as this screen last shaped them. Before
 * each change, own_rows_back restores them if another send rebuilt the table meanwhile. rebuild
 * refills the list and unticks slips to be checked on the site; B1_Click asks before sending
 * again, sends, then rebuilds.
 */
#include "app/relay/j_hachu_upload.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/system_records.h"
#include "app/core/values/value_routines.h"
#include "app/relay/hachu_unconfirmed.h"
#include "app/relay/j_list.h"
#include "app/relay/j_slip_main.h"
#include "app/relay/jftd_hachu_upload.h"
#include "app/relay/jftd_hachu_upload_select.h"
#include "app/relay/relay_slip_view.h"
#include "app/slip_entry/relay_sent_question.h"
#include "platform/db/database.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor White = 0xFFFFFF;
// Grid columns are numbered from 1 in the order given to Set_Columns: first the tick, then ORDNO.
constexpr int Tick_Column = 1;
constexpr int Ordno_Column = 2;

// A label that answers a click.
class Click_Label : public QLabel {
public:
    Click_Label(QWidget* parent, std::function<void()> click) : QLabel(parent), click_(std::move(click)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Only a left press runs the action; other buttons do nothing.
        if (event->button() == Qt::LeftButton) click_();
    }

private:
    std::function<void()> click_;
};

}  // namespace

J_Hachu_Upload::J_Hachu_Upload() : Relay_Screen("J_Hachu_Upload", " J注文一括送信") {
    QLabel* band = build_band();
    auto* title = new QLabel(QStringLiteral("未送信のJ注文"), band);
    pf::set_foreground(title, White);
    title->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 11.25, true));
    pf::set_geometry_twips(title, 240, 195, 4000, 360);
    B6 = button("B6", "J注文入力へ", 11040, 180, 1935, 390);
    B6->hide();
    B7 = button("B7", "注文状況へ", 13080, 180, 1935, 390);

    vaSpread1 = new pf::Grid(this);
    pf::name_control(vaSpread1, "vaSpread1");
    pf::set_geometry_twips(vaSpread1, 50, Band_Height + 15, 15075, Bar_Top - Band_Height - 30);
    vaSpread1->Set_Columns({{"送信", "FLG", 4, pf::GridCellKind::CheckBox},
                            {"伝票番号", "ORDNO", 9, pf::GridCellKind::Number},
                            {"配達日", "HTDATEF", 11},
                            {"相手店", "YOUCD", 7},
                            {"届け先名", "TNAME", 20},
                            {"届け先住所", "TADDR", 40},
                            {"注文主名", "CNAME", 18},
                            {"数", "SU", 4, pf::GridCellKind::Number},
                            {"金額", "KIN", 9, pf::GridCellKind::Amount},
                            {"諸経費", "SHOKEIHI", 7, pf::GridCellKind::Amount}});
    pf::set_background(vaSpread1, pf::kSystemWindow);  // rows are white unless coloured
    // Only clicks on the tick column's check boxes change a send mark.
    connect(vaSpread1, &pf::Grid::ButtonClicked, this, [this](int col, int row, bool on) {
        if (col == Tick_Column) Tick_Click(row, on);
    });
    connect(vaSpread1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { Cell_Click(i.column() + 1, i.row() + 1); });
    connect(vaSpread1, &pf::Grid::RowPick, this, [this](int col, int row) { Cell_Click(col, row); });

    QWidget* bar = build_bar();
    B1 = bar_button(bar, "B1", "送信", 0);
    B1->setToolTip(QStringLiteral("WEBｼｽﾃﾑ宛にCSVﾃﾞｰﾀを出力します"));
    bar_button(bar, "B2", "", 1);
    B3 = bar_button(bar, "B3", "全選択", 2);
    B3->setToolTip(QStringLiteral("表示している一覧全てを送信対象にします"));
    B4 = bar_button(bar, "B4", "全解除", 3);
    B4->setToolTip(QStringLiteral("送信対象のﾁｪｯｸを全て解除します"));
    bar_button(bar, "B5", "", 4);
    // The label opens the order entry screen while this one stays loaded, unlike B6, which unloads
    // first.
    Label1 = new Click_Label(bar, [] { J_Slip_Main_Show(); });
    pf::name_control(Label1, "Label1");
    pf::set_geometry_twips(Label1, Width_Twips - 1500, 0, 1500, Height_Twips - Bar_Top);

    Data1 = new pf::GridDataControl(this);
    pf::name_control(Data1, "Data1");
    Data1->hide();

    connect(B1, &QPushButton::clicked, this, [this] { B1_Click(); });
    connect(B3, &QPushButton::clicked, this, Guarded(B3, [this] { Tick_All(true); }));
    connect(B4, &QPushButton::clicked, this, Guarded(B4, [this] { Tick_All(false); }));
    connect(B6, &QPushButton::clicked, this, [this] {
        // The move to another screen happens only when unload() succeeds.
        if (unload()) J_Slip_Main_Show();
    });
    connect(B7, &QPushButton::clicked, this, [this] {
        if (unload()) J_List_Show();
    });
}

void J_Hachu_Upload::Form_Load() {
    // The screen stays disabled while loading. The connection and record source are set before the
    // grid is bound, because rebuild's show_rows refreshes Data1. An empty set leaves every slip
    // ticked that is not waiting.
    setEnabled(false);
    place();
    Data1->Set_ConnectionString(Ado_Conn_Temp);
    Data1->Set_RecordSource("SELECT * FROM W_JFTD_UPLOAD ORDER BY rowid");
    vaSpread1->Set_DataSource(Data1);
    vaSpread1->Set_ReDraw(false);
    rebuild({});
    vaSpread1->Set_UserColAction(1);
    vaSpread1->Set_ReDraw(true);
    setEnabled(true);
}

// The grid is sized from the record count after the refresh, and only then is the copy taken, so
// shown_ matches what the grid shows.
void J_Hachu_Upload::show_rows() {
    Data1->Refresh();
    vaSpread1->Set_MaxRows(static_cast<int>(Data1->RecordCount()));
    shown_ = JFTD_Hachu_Upload_Copy();
}

void J_Hachu_Upload::own_rows_back() {
    // Put_Back returning true means rows had to be restored, and only then is it logged.
    if (JFTD_Hachu_Upload_Put_Back(shown_))
        platform::log::write("relay",
                             "the batch send's rows were put back into the work table, which another send "
                             "had built again for its own slips");
}

// Every unsent slip, ticked, except the slips in `unticked`, those of an
// earlier send without a known outcome and those the site holds an order
// for all the same (turned back to unsent, they keep the site's number),
// which wait unticked (pale blue) for the user to check them on the site.
void J_Hachu_Upload::rebuild(const std::set<std::int64_t>& unticked) {
    // The work table is refilled first, because the updates below untick rows it creates.
    JFTD_Hachu_Upload_Select(0);
    try {
        // The set merges the three sources, so a slip found in several is unticked once.
        std::set<std::int64_t> waiting = Hachu_Unconfirmed_Read(Data_Db());
        waiting.insert(unticked.begin(), unticked.end());
        for (const platform::db::Row& row : Temp_Db().query("SELECT ORDNO, CDNO, SSDATE FROM W_JFTD_UPLOAD"))
            if (Relay_Site_Holds({row.integer("ORDNO"), row.value("CDNO"), row.value("SSDATE")}))
                waiting.insert(row.integer("ORDNO"));
        for (const std::int64_t dno : waiting)
            Temp_Db().execute("UPDATE W_JFTD_UPLOAD SET FLG = 0 WHERE ORDNO = ?", {dno});
        show_rows();
    } catch (...) {
        Fatal_Error("J_Hachu_Upload");
    }
    // Colouring runs after the rows are shown. Ticked rows keep the window background.
    for (int row = 1; row <= vaSpread1->MaxRows(); ++row)
        if (!vaSpread1->Cell_Checked(Tick_Column, row)) vaSpread1->Set_Row_Color(row, Color_Table[7]);
}

void J_Hachu_Upload::B1_Click() {
    focus_dum();
    try {
        // Rows are put back before sending, so the send reads this screen's ticks and not another
        // send's.
        own_rows_back();
    } catch (...) {
        Fatal_Error("J_Hachu_Upload");
    }
    // B1 stays disabled while the question and the send run, so a second click cannot start a
    // second send.
    B1->setEnabled(false);
    if (Ask_Before_Sending_Again()) JFTD_Hachu_Upload();
    B1->setEnabled(true);
    // The slips the site took leave the list, so that no later send repeats
    // them; the rows the user had unticked stay unticked.
    std::set<std::int64_t> unticked;
    // The unticked numbers are read before rebuild refills the table, which would tick every row
    // again.
    try {
        for (const platform::db::Row& row : Temp_Db().query("SELECT ORDNO FROM W_JFTD_UPLOAD WHERE FLG = 0"))
            unticked.insert(row.integer("ORDNO"));
    } catch (...) {
        Fatal_Error("J_Hachu_Upload");
    }
    vaSpread1->Set_ReDraw(false);
    rebuild(unticked);
    vaSpread1->Set_ReDraw(true);
}

bool J_Hachu_Upload::Ask_Before_Sending_Again() {
    const std::vector<Relay_Slip_State> chosen = JFTD_Hachu_Upload_Chosen();
    const Relay_Sent_Answer answer = Relay_Ask_Before_Sending_Again(chosen, nullptr, B1);
    if (answer.stopped) return false;
    if (answer.left_out.empty()) return true;
    try {
        JFTD_Hachu_Upload_Untick(answer.left_out);
        shown_ = JFTD_Hachu_Upload_Copy();
    } catch (...) {
        Fatal_Error("J_Hachu_Upload");
    }
    // Returns true only while some chosen slip is still in. With 3 chosen and 1 left out the send
    // goes; with all 3 left out nothing is sent.
    return answer.left_out.size() < chosen.size();
}

void J_Hachu_Upload::Tick_All(bool on) {
    Hourglass(-1);
    focus_dum();
    // Restoring comes before the update so it sets FLG on this screen's rows. -1 ticks and 0
    // unticks, the same FLG value the upload row is built with.
    own_rows_back();
    Temp_Db().execute("UPDATE W_JFTD_UPLOAD SET FLG = ?", {std::int64_t{on ? -1 : 0}});
    show_rows();
    Hourglass(0);
}

void J_Hachu_Upload::Tick_Click(int row, bool on) {
    // The tick is the row's send mark in the work table, which the send reads.
    Ignore_Failure([&] {
        const std::optional<std::string> ordno = vaSpread1->GetText(Ordno_Column, row);
        // A row whose number cannot be read throws inside Ignore_Failure, so nothing is written
        // for it.
        if (!ordno) throw std::runtime_error("row " + std::to_string(row) + " cannot be read");
        own_rows_back();
        Temp_Db().execute("UPDATE W_JFTD_UPLOAD SET FLG = ? WHERE ORDNO = ?",
                          {std::int64_t{on ? -1 : 0}, To_Long(Value(*ordno))});
        // The copy is taken again so the new tick survives a later put-back.
        shown_ = JFTD_Hachu_Upload_Copy();
    });
    vaSpread1->Set_Row_Color(row, on ? White : Color_Table[7]);
}

void J_Hachu_Upload::Cell_Click(int col, int row) {
    // Clicks on the tick column belong to the check box and open nothing, and neither does a
    // number that is not numeric.
    if (row < 1 || col == Tick_Column) return;
    const std::optional<std::string> ordno = vaSpread1->GetText(Ordno_Column, row);
    if (ordno && Is_Numeric(Value(*ordno))) Relay_Slip_View_Open(To_Long(Value(*ordno)));
}

void J_Hachu_Upload_Show() {
    // The relay screens open each other; one already loaded comes to the
    // front instead of a second copy.
    if (auto* loaded = qobject_cast<J_Hachu_Upload*>(platform::forms::Screen::find_screen("J_Hachu_Upload"))) {
        loaded->show_modeless();
        loaded->activate();
        return;
    }
    (new J_Hachu_Upload)->show_modeless();
}

}  // namespace orvane
