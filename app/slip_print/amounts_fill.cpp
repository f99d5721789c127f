// The last block of a colour slip sheet: which list frames each copy shows,
// the totals (first page only), the remarks, the collection mark and the
// item lines of the page, with prices only on the copies that show them.

#include "app/core/values/value_routines.h"
#include "app/slip_print/remarks_lines.h"
#include "app/slip_print/slip_layout.h"

namespace orvane {

namespace {

// Receipts and delivery notes show no prices on the colour forms.
bool without_prices(int kind) { return kind == 2 || kind == 3; }

// Whether the section's copy shows unit prices, amounts and totals.
bool shows_prices(const Sheet_Context& sheet, const Section& s) {
    if (!sheet.Exists(s)) return false;
    if (sheet.mode == 0) return s.offset < 2 && sheet.Row(s).KN == 1;
    return !without_prices(sheet.Row(s).DenShu);
}

void totals(const Sheet_Context& sheet, const Section& s) {
    for (const char* column : {"SHOKEI", "TAX", "TOTAL"})
        sheet.form.Text(Sheet_Context::Name(s, column), Value_Text(Null_Conv(sheet.slip[column], std::int64_t{0})));
}

void list_frames(const Sheet_Context& sheet, const Section& s) {
    const Slip_Form& form = sheet.form;
    auto list = [&](int n) { return Sheet_Context::Name(s, "List", n); };
    if (!sheet.Exists(s)) {
        for (int n = 1; n <= 4; ++n) form.Visible(list(n), false);
        return;
    }
    form.Visible(list(1), true);
    if (without_prices(sheet.Row(s).DenShu)) {
        form.Visible(list(2), false);
        form.Visible(list(3), true);
        form.Visible(list(4), false);
        return;
    }
    form.Visible(list(2), true);
    form.Visible(list(3), false);
    form.Visible(list(4), sheet.j == 1);
    if (sheet.j == 1) totals(sheet, s);
}

// The pre-printed paper carries the frames; the third copy has no prices
// (and its form need not have their objects).
void pre_printed_frames(const Sheet_Context& sheet) {
    for (const Section& s : Sections) {
        const bool third = s.offset == 2;
        for (int n = 1; n <= 4; ++n)
            if (!third || n == 1 || n == 3) sheet.form.Visible(Sheet_Context::Name(s, "List", n), false);
        if (!third && sheet.j == 1 && shows_prices(sheet, s)) totals(sheet, s);
    }
}

}  // namespace

void Slip_Amounts_Fill(const Sheet_Context& sheet) {
    if (sheet.mode == 0) {
        pre_printed_frames(sheet);
    } else {
        for (const Section& s : Sections) list_frames(sheet, s);
    }

    // One line a row (Remarks_Check has told remarks the rows cannot hold).
    const std::string remarks = Remarks_Print_Text(Text_Of(sheet.slip, "BIKO"), Colour_Remarks_Field).text;
    for (const Section& s : Sections)
        if (sheet.Exists(s)) sheet.form.Text(Sheet_Context::Name(s, "BIKO"), remarks);

    if (To_Long(Null_Conv(sheet.slip["KSHOHO"], std::int64_t{0})) == 1)
        for (const Section& s : Sections)
            if (sheet.Exists(s)) sheet.form.Text(Sheet_Context::Name(s, "KSHOHO"), "■");
}

void Slip_Lines_Fill(const Sheet_Context& sheet) {
    const Slip_Form& form = sheet.form;
    for (int n = 1; n <= Lines_Per_Page; ++n) {
        const std::size_t m = static_cast<std::size_t>(Lines_Per_Page * (sheet.j - 1) + n);
        if (m > Print_Lines.size()) break;
        const Print_Line& line = Print_Lines[m - 1];
        const std::string quantity = Num_Text(Value(line.SU));
        for (const Section& s : Sections) {
            if (!sheet.Exists(s)) continue;
            form.Text(Sheet_Context::Name(s, "SHNM", n), line.SHNAME);
            form.Text(Sheet_Context::Name(s, "SU", n), quantity);
            form.Text(Sheet_Context::Name(s, "TANINM", n), line.TANINM);
        }
        for (const Section& s : Sections) {
            if (!shows_prices(sheet, s)) continue;
            form.Text(Sheet_Context::Name(s, "TANKA", n), Num_Text(Value(line.TANKA)));
            form.Text(Sheet_Context::Name(s, "KIN", n), Num_Text(Value(line.KIN)));
        }
    }
}

}  // namespace orvane
