// The delivery-address block and the orderer block of a colour slip sheet:
// one set of value rules (code, postal code, telephone, two address lines,
// two name lines with the honorific) over either party's columns.

#include <algorithm>
#include <functional>

#include "app/core/values/value_routines.h"
#include "app/slip_print/party_lines.h"
#include "app/slip_print/slip_layout.h"

namespace orvane {

namespace {

// Where a party's data lies in the slip record.
struct Party {
    const char* code;
    const char* zip;
    const char* tel1;
    const char* tel2;
    const char* tel3;
    const Party_Columns& texts;
};
constexpr Party kRecipient{"TDCD", "TDZIP", "TDTEL1", "TDTEL2", "TDTEL3", Recipient_Columns};
constexpr Party kOrderer{"CNCD", "CNZIP", "CNTEL1", "CNTEL2", "CNTEL3", Orderer_Columns};

// The block's objects: "TD" or "CN" followed by TITLE, CD, ZIP, TEL,
// ADDR1, ADDR2, NAME1, NAME2; the boxes of its address and name lines.
struct Block {
    const char* objects;
    const char* title;  // nullptr: the title is not written
    const Party_Fields& fields;
};
// The orderer's texts, as the delivery-address block shows them when the
// recipient ordered.
constexpr Party_Columns kOrdererAsRecipient{Orderer_Columns.address, Orderer_Columns.name, Recipient_Columns.called};
constexpr const char* kRecipientTitle = "[お届け先]";
constexpr const char* kOrdererTitle = "[ご依頼主]";

std::string object(const Section& s, const Block& b, const char* what, int number = 0) {
    return Sheet_Context::Name(s, (std::string(b.objects) + what).c_str(), number);
}

std::string code_text(const Value& code) {
    const Value v = Null_Conv(code, std::int64_t{0});
    return To_Long(v) == 0 && Is_Numeric(v) ? std::string() : Value_Text(v);
}

std::string prefixed(const char* prefix, const std::string& text) { return text.empty() ? text : prefix + text; }

// An honorific pushed alone onto a line stands at its right end.
std::int32_t name_alignment(const std::string& line) { return Trim_Text(line) == "様" ? folAlignRight : folAlignLeft; }

void fill(const Sheet_Context& sheet, const Party& party, const Block& block,
          const std::function<bool(const Section&)>& shown) {
    const Slip_Form& form = sheet.form;
    const Slip_Record& slip = sheet.slip;
    auto each = [&](const std::function<void(const Section&)>& write) {
        for (const Section& s : Sections)
            if (shown(s)) write(s);
    };

    if (block.title) each([&](const Section& s) { form.Text(object(s, block, "TITLE"), block.title); });
    const std::string code = code_text(slip[party.code]);
    each([&](const Section& s) { form.Text(object(s, block, "CD"), code); });
    const std::string zip = prefixed("〒", Text_Of(slip, party.zip));
    each([&](const Section& s) { form.Text(object(s, block, "ZIP"), zip); });
    const std::string tel = prefixed("TEL", Tel_Join(slip[party.tel1], slip[party.tel2], slip[party.tel3]));
    each([&](const Section& s) { form.Text(object(s, block, "TEL"), tel); });

    // Whole on their lines, which shrink to fit (Slip_Parties_Check has
    // told a text they cannot show readably before the run printed).
    const Party_Lines lines = Party_Lines_Of(slip, party.texts, block.fields);
    const std::vector<std::string>& address = lines.address.lines;
    for (int n = 1; n <= 2; ++n)
        each([&](const Section& s) { form.Text(object(s, block, "ADDR", n), address[n - 1]); });

    const std::vector<std::string>& name = lines.name.lines;
    for (int n = 1; n <= 2; ++n) {
        // Every section's alignment, shown or not, so that no sheet keeps
        // what an earlier one set.
        for (const Section& s : Sections) form.Alignment(object(s, block, "NAME", n), name_alignment(name[n - 1]));
        each([&](const Section& s) { form.Text(object(s, block, "NAME", n), name[n - 1]); });
    }
}

bool recipient_is_orderer(const Slip_Record& slip) {
    return Text_Of(slip, "TDADDR") == Text_Of(slip, "CNADDR") && Text_Of(slip, "TDNAME") == Text_Of(slip, "CNNAME");
}

}  // namespace

bool Slip_Destination_Fill(const Sheet_Context& sheet) {
    if (recipient_is_orderer(sheet.slip)) {
        fill(sheet, kOrderer, Block{"TD", nullptr, Colour_Recipient_Fields},
             [&](const Section& s) { return sheet.Exists(s); });
        return true;
    }
    fill(sheet, kRecipient, Block{"TD", kRecipientTitle, Colour_Recipient_Fields},
         [&](const Section& s) { return sheet.Exists(s) && sheet.Row(s).TD == 1; });
    return false;
}

void Slip_Orderer_Fill(const Sheet_Context& sheet) {
    fill(sheet, kOrderer, Block{"CN", kOrdererTitle, Colour_Orderer_Fields},
         [&](const Section& s) { return sheet.Exists(s) && sheet.Row(s).CN == 1; });
}

std::string Slip_Parties_Check(const Slip_Record& slip, int mode) {
    // The texts of the blocks the layout rows print: a recipient who
    // ordered stands in the delivery-address block of every copy.
    if (recipient_is_orderer(slip))
        return Party_Check(slip, kOrdererAsRecipient, Colour_Recipient_Fields,
                           Slip_Copy_Name(mode, [](const Layout_Row&) { return true; }));
    auto printing = [](int Layout_Row::*block) { return [block](const Layout_Row& row) { return row.*block == 1; }; };
    auto printed = [&](int Layout_Row::*block) {
        return std::any_of(Layout_Rows.begin(), Layout_Rows.end(), printing(block));
    };
    std::string told;
    if (printed(&Layout_Row::TD))
        told = Party_Check(slip, Recipient_Columns, Colour_Recipient_Fields,
                           Slip_Copy_Name(mode, printing(&Layout_Row::TD)));
    if (told.empty() && printed(&Layout_Row::CN))
        told =
            Party_Check(slip, Orderer_Columns, Colour_Orderer_Fields, Slip_Copy_Name(mode, printing(&Layout_Row::CN)));
    return told;
}

}  // namespace orvane
