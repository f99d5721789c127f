// Slip copy: an existing slip, current or archived, loaded into the entry
// screen as the start of a new one. The screen keeps its slip kind, delivery
// date and time and parent number; the customer's terms come from the
// customer's current record, not from the old slip.

#include <QLabel>
#include <QScrollBar>
#include <map>
#include <optional>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/data/master_lookup.h"
#include "app/core/messages/dialogs.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/relay_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/values/value_routines.h"
#include "app/masters/tokuisaki_load.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/customer_terms_block.h"
#include "app/slip_entry/partner_shop_labels.h"
#include "app/slip_entry/relay_line_codes.h"

namespace orvane {

namespace db = platform::db;

namespace {

// One T_URIAGES row as the copy uses it: codes, unit and tax class as integers, quantity, unit
// price and amount as Currency, and the goods name trimmed.
struct Copy_Line {
    std::int64_t EDA = 0, SHCD = 0;
    std::string SHNAME;
    Currency SU = 0;
    std::int64_t TANI = 0;
    Currency TANKA = 0, KIN = 0;
    std::int64_t KZKBN = 0;
};

// The header is keyed by upper-case column name, so a lookup such as s["TDCD"] matches whatever
// case the driver reports. operator[] returns one shared Null for a column the row lacks, so the
// conversions below see Null instead of failing.
struct Copy_Source {
    std::map<std::string, Value, std::less<>> header;  // by upper-case column name
    std::vector<Copy_Line> lines;
    const Value& operator[](std::string_view column) const {
        static const Value none = Null{};
        const auto it = header.find(column);
        return it == header.end() ? none : it->second;
    }
};

// Reads one slip's header and lines from a single file, or nothing when no header row has number
// n. Each matching header row calls emplace again, so if there were several, the last one's
// columns would be kept.
std::optional<Copy_Source> read_from(db::Database& file, std::int64_t n) {
    std::optional<Copy_Source> slip;
    for (const db::Row& row : file.query("SELECT * FROM T_URIAGE WHERE DNO = ?", {n})) {
        slip.emplace();
        for (int i = 0; i < row.column_count(); ++i) {
            std::string name = row.column_name(i);
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            slip->header[name] = From_Db(row.value(i));
        }
    }
    // Lines are read only once a header was found; they come in EDA order, which the copy keeps.
    if (!slip) return slip;
    for (const db::Row& row : file.query("SELECT * FROM T_URIAGES WHERE DNO = ? ORDER BY EDA", {n}))
        slip->lines.push_back({row.integer("EDA"), row.integer("SHCD"), Trim_Text(row.text("SHNAME")),
                               To_Currency(From_Db(row.value("SU"))), row.integer("TANI"),
                               To_Currency(From_Db(row.value("TANKA"))), To_Currency(From_Db(row.value("KIN"))),
                               row.integer("KZKBN")});
    return slip;
}

// The slip from DATA.mdb, else from the archive (its lines from the same
// file); nothing when neither has it.
std::optional<Copy_Source> read_slip(std::int64_t n) {
    // DATA.mdb is tried first; the archive is opened only when its path is set.
    if (auto slip = read_from(Data_Db(), n)) return slip;
    if (OldData_Mdb_Path.empty()) return std::nullopt;
    return read_from(OldData_Db(), n);
}

// A Null column reads as an empty string, so a blank column clears the field it is copied into.
std::string conv(const Value& v) { return Value_Text(Null_Conv(v, std::string())); }

// Returns the name Master_Get finds for the code in that kind's master, or "" when it finds none.
// It reads the shared Master_Result, so the name must be taken right after the call.
std::string name_of(std::string_view kind, const Value& code) {
    return Master_Get(kind, code) ? Value_Text(Master_Result[0]) : std::string();
}

QString qstr(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Takes the customer's terms from the customer's current record. An unknown customer (Found 0)
// gets the default terms instead.
void B_Slip_Main::Copy_Terms(std::int64_t customer) {
    Tokuisaki_Load(customer);
    if (Tokuisaki_Rec.Found == 0) {
        Terms_Defaults();
        return;
    }
    Terms_Of_Customer(Terms_Block(), Tokuisaki_Rec);
}

// A number found in neither file leaves the screen untouched. Both return paths turn the hourglass
// off again.
void B_Slip_Main::Slip_Copy(std::int64_t number) {
    Hourglass(-1);
    const std::optional<Copy_Source> found = read_slip(number);
    if (!found) {
        Hourglass(0);
        return;
    }
    const Copy_Source& s = *found;

    // The code of each block before its telephone parts, so that a block
    // without a code searches by its telephone number as typing would.
    In_TDCD->Set_Text(Num_Text(s["TDCD"]));
    In_TDTEL1->Set_Text(conv(s["TDTEL1"]));
    In_TDTEL2->Set_Text(conv(s["TDTEL2"]));
    In_TDTEL3->Set_Text(conv(s["TDTEL3"]));
    In_TDZIP->Set_Text(conv(s["TDZIP"]));
    In_TDADDR->Set_Text(conv(s["TDADDR"]));
    In_TDNAME->Set_Text(conv(s["TDNAME"]));
    In_TDBIKO->Set_Text(conv(s["TDBIKO"]));
    In_CNCD->Set_Text(Num_Text(s["CNCD"]));
    In_CNTEL1->Set_Text(conv(s["CNTEL1"]));
    In_CNTEL2->Set_Text(conv(s["CNTEL2"]));
    In_CNTEL3->Set_Text(conv(s["CNTEL3"]));
    In_CNZIP->Set_Text(conv(s["CNZIP"]));
    In_CNADDR->Set_Text(conv(s["CNADDR"]));
    In_CNNAME->Set_Text(conv(s["CNNAME"]));
    In_KSHOHO->Set_Text(std::to_string(To_Long(s["KSHOHO"])));
    L_KSHOHO->setText(qstr(name_of("KSHOHO", s["KSHOHO"])));
    In_HINSHU->Set_Text(Num_Text(s["HINSHU"]));
    L_HINSHU->setText(qstr(name_of("HINSHU", s["HINSHU"])));
    In_YOTO->Set_Text(Num_Text(s["YOTO"]));
    L_YOTO->setText(qstr(name_of("YOTO", s["YOTO"])));
    In_HINMEI->Set_Text(conv(s["HINMEI"]));

    // The terms come from the customer whose code the old slip carries, looked up now, rather than
    // from the terms stored on the slip.
    Copy_Terms(To_Long(s["CNCD"]));

    In_ONO->Set_Text(conv(s["ONO"]));
    In_FDBUN->Set_Text(conv(s["FDBUN"]));
    In_TOKI[0]->Set_Text(conv(s["TOKI1"]));
    In_TOKI[1]->Set_Text(conv(s["TOKI2"]));
    In_TOKI[2]->Set_Text(conv(s["TOKI3"]));
    In_BIKO->Set_Text(conv(s["BIKO"]));
    In_Youcd->Set_Text(conv(s["YOUCD"]));
    // The partner shop's name, address, telephone and fax captions are filled from the copied
    // code.
    Partner_Shop_Show({o_Younm, o_Youaddr, o_Youtel, o_Youfax}, conv(s["YOUCD"]));

    // The kind tested is the screen's own, because URKBN is not copied. On an own-shop screen the
    // slip's stored subtotal, tax and total are shown first.
    if (!Is_Relay_Slip()) {
        In_SHOKEI->Set_Text(Kingaku_Format(To_Currency(s["SHOKEI"])));
        In_TAX->Set_Text(Kingaku_Format(To_Currency(s["TAX"])));
        In_TOTAL->Set_Text(Kingaku_Format(To_Currency(s["TOTAL"])));
    }

    // Lines with the fee or expenses code fill their own fields; every other line adds to one
    // quantity and one amount, and the line with EDA 1 gives the unit. For example, goods lines of
    // 10 and 5 units at amounts 5000 and 2500, plus a fee line of 300, give JSU 15, JKIN 7500 and
    // JTESU 300.
    if (Is_Relay_Slip()) {
        Currency quantity = 0, amount = 0;
        for (const Copy_Line& l : s.lines) {
            if (l.SHCD == Relay_Fee_Code) {
                In_JTESU->Set_Text(Kingaku_Format(l.KIN));
            } else if (l.SHCD == Relay_Expenses_Code) {
                In_JSHOKEIHI->Set_Text(Kingaku_Format(l.KIN));
            } else {
                quantity += l.SU;
                amount += l.KIN;
                if (l.EDA == 1) {
                    In_JTANI->Set_Text(std::to_string(l.TANI));
                    L_JTANI->setText(qstr(name_of("TANI", l.TANI)));
                }
            }
        }
        In_JSU->Set_Text(Kingaku_Format(quantity));
        In_JKIN->Set_Text(Kingaku_Format(amount));
        // The relay totals are recomputed from the fields just filled.
        JTotal_Calc(false);
    } else {
        // Every visible row and the line array are cleared first, so a copy with fewer lines
        // leaves nothing from before.
        for (int j = 0; j < Rows; ++j) Row_Clear(j, j + 1);
        Meisai_Reset(meisai_lines_);
        // Every line goes into meisai_lines_, but only the first Rows lines go onto the visible
        // rows. Each name is looked up once and used in both places.
        for (std::size_t i = 0; i < s.lines.size(); ++i) {
            const Copy_Line& l = s.lines[i];
            const std::string tani_name = name_of("TANI", l.TANI);
            const std::string kzkbn_name = name_of("KZKBN", l.KZKBN);
            if (i < static_cast<std::size_t>(Rows)) {
                In_SHCD[i]->Set_Text(Num_Text(l.SHCD));
                In_SHNAME[i]->Set_Text(l.SHNAME);
                In_SU[i]->Set_Text(Kingaku_Format(l.SU));
                In_TANI[i]->Set_Text(Num_Text(l.TANI));
                L_TANI[i]->setText(qstr(tani_name));
                In_TANKA[i]->Set_Text(Kingaku_Format(l.TANKA));
                In_KIN[i]->Set_Text(Kingaku_Format(l.KIN));
                In_KZKBN[i]->Set_Text(std::to_string(l.KZKBN));
                L_KZKBN[i]->setText(qstr(kzkbn_name));
            }
            // The array is grown to index i before the line is written there.
            Meisai_Extend_To(meisai_lines_, static_cast<std::int64_t>(i));
            Meisai_Rec& m = meisai_lines_[i];
            m.SHCD = Num_Text(l.SHCD);
            m.SHNAME = l.SHNAME;
            m.SU = l.SU;
            m.TANI = Num_Text(l.TANI);
            m.TANINM = tani_name;
            m.TANKA = l.TANKA;
            m.KIN = l.KIN;
            m.KZKBN = std::to_string(l.KZKBN);
            m.KZKBNNM = kzkbn_name;
        }
        // The scroll limit is the number of lines beyond the visible rows. With 5 rows, 8 lines
        // give 3, and 5 lines or fewer give 0.
        const auto m = static_cast<int>(s.lines.size());
        Set_Scroll(0, m >= Rows + 1 ? m - Rows : 0);
        // Total_Calc(-1) covers every line, so the totals end up computed from the copied lines.
        Total_Calc(-1);
    }
    // The frames are shown for the kind, and the customer items for the current terms.
    Meisai_Visible();
    Tokuisaki_Item_Visible();
    Hourglass(0);
}

}  // namespace orvane
