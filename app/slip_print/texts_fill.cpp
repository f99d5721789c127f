// The section texts of a colour slip sheet that are neither addresses,
// dates, numbers nor amounts: the card message, goods kind and special
// notes of a work order, the receipt marks, the shop lines and the fixed
// sentence of each document kind.

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/records/system_records.h"
#include "app/core/reports/shop_line_text.h"
#include "app/core/values/value_routines.h"
#include "app/slip_print/card_lines.h"
#include "app/slip_print/slip_layout.h"

namespace orvane {

namespace {

constexpr int kReceipt = 2;
constexpr int kDeliveryNote = 3;

void hide_work_order_labels(const Slip_Form& form, const Section& s) {
    for (const char* base : {"HINSHU_L", "MSG_L", "MSG_BOX", "TOKI_L"})
        form.Visible(Sheet_Context::Name(s, base), false);
}

void hide_receipt_marks(const Slip_Form& form, const Section& s) {
    form.Visible(Sheet_Context::Name(s, "JYURYOIN"), false);
    form.Visible(Sheet_Context::Name(s, "JYURYO"), false);
}

void work_order_fill(const Sheet_Context& sheet, const Section& s, const std::vector<std::string>& card) {
    const Slip_Form& form = sheet.form;
    auto name = [&](const char* base, int n = 0) { return Sheet_Context::Name(s, base, n); };
    form.Visible(name("HINSHU_L"), true);
    form.Text(name("HINSHU"), Text_Of(sheet.slip, "HINSHUNM"));

    // A message that starts with a blank line is a message all the same.
    const bool message = std::any_of(card.begin(), card.end(), [](const std::string& line) { return !line.empty(); });
    form.Visible(name("MSG_L"), message);
    form.Visible(name("MSG_BOX"), message);
    if (message)
        for (int i = 1; i <= Card_Line_Count; ++i) form.Text(name("MSG", i), card[static_cast<std::size_t>(i - 1)]);

    const char* notes[] = {"TOKI1", "TOKI2", "TOKI3"};
    bool any_note = false;
    for (const char* column : notes) any_note = any_note || !Text_Of(sheet.slip, column).empty();
    form.Visible(name("TOKI_L"), any_note);
    if (!any_note) return;
    // In the first copy the notes take the place of the message box.
    if (s.offset == 0) form.Visible(name("MSG_BOX"), false);
    for (int i = 1; i <= 3; ++i) form.Text(name("TOKI", i), Text_Of(sheet.slip, notes[i - 1]));
}

void fixed_sentence(const Slip_Form& form, const Section& s, int kind) {
    auto name = [&](int n) { return Sheet_Context::Name(s, "MOJI", n); };
    switch (kind) {
    case 1: form.Text(name(1), "下記のとおりご請求申し上げます。"); break;
    case kReceipt:
        form.Visible(Sheet_Context::Name(s, "JYURYOIN"), true);
        form.Visible(Sheet_Context::Name(s, "JYURYO"), true);
        form.Text(name(5), "左記の品を受け取りました。");
        form.Text(name(3), "　　　　　年　　月　　日");
        break;
    case kDeliveryNote:
        form.Text(name(2), "ご依頼主さまからのお申し付けによりお届けいたしました。");
        form.Text(name(3), "お手数ではございますが、ご依頼主様あてにお受取の旨を");
        form.Text(name(4), "ご通知くだされば幸いでございます。");
        break;
    case 4: form.Text(name(1), "下記のとおりご納品申し上げます。"); break;
    case 5: form.Text(name(1), "下記のとおりご納品・ご請求申し上げます。"); break;
    default: break;
    }
}

void copy_fill(const Sheet_Context& sheet, const Section& s, const std::vector<std::string>& card) {
    const Slip_Form& form = sheet.form;
    const Layout_Row& row = sheet.Row(s);
    if (row.DenShu == Work_Order_Kind) {
        work_order_fill(sheet, s, card);
        return;
    }
    hide_work_order_labels(form, s);
    for (int i = 1; i <= 4; ++i) form.Text(Sheet_Context::Name(s, "LOGO", i), Shop_Line_Text(System_Rec.Logo[i]));
    if (row.KZ == 1)
        for (int i = 5; i <= 7; ++i) form.Text(Sheet_Context::Name(s, "LOGO", i), Shop_Line_Text(System_Rec.Logo[i]));
    fixed_sentence(form, s, row.DenShu);
}

// The pre-printed slip: only the shop lines, by the copies' switches.
void pre_printed_fill(const Sheet_Context& sheet) {
    for (int i = 1; i <= 7; ++i)
        for (const Section& s : Sections) {
            if (!sheet.Exists(s)) continue;
            const Layout_Row& row = sheet.Row(s);
            if ((i <= 4 ? row.TM : row.KZ) == 1)
                sheet.form.Text(Sheet_Context::Name(s, "LOGO", i),
                                Shop_Line_Text(System_Rec.Logo[static_cast<std::size_t>(i)]));
        }
}

}  // namespace

void Slip_Texts_Fill(const Sheet_Context& sheet) {
    if (sheet.mode == 0) {
        pre_printed_fill(sheet);
        return;
    }
    // Whole on the four lines, which shrink to fit (Card_Check has told a
    // message they cannot show readably before the run printed).
    const std::vector<std::string> card = Card_Lines(Text_Of(sheet.slip, "FDBUN")).lines;
    for (const Section& s : Sections) {
        // The receipt marks are hidden in a section beyond the pattern as
        // well, where a receipt copy of the previous sheet would leave them.
        if (!sheet.Exists(s)) {
            hide_work_order_labels(sheet.form, s);
            hide_receipt_marks(sheet.form, s);
            continue;
        }
        hide_receipt_marks(sheet.form, s);
        copy_fill(sheet, s, card);
    }
}

}  // namespace orvane
