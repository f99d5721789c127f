// The list headings, the visibility of the lists and the section titles of
// one colour slip sheet.

#include "app/core/records/system_records.h"
#include "app/slip_print/slip_layout.h"

namespace orvane {

namespace {

struct Heading {
    const char* list;
    std::initializer_list<std::pair<int, const char*>> columns;
};

// The spaces inside the headings are full-width.
const Heading kHeadings[] = {
    {"List1", {{0, "品　　　　名"}, {1, "数　　量"}, {2, "単位"}}},
    {"List2", {{0, "単　　　価"}, {1, "金　　　額"}, {2, "備　　　考"}}},
    {"List4", {{0, "合計"}, {2, "消費税"}, {4, "総額"}}},
};

bool is_j_price_list(const Section& s, const Heading& h) {
    return s.offset == 2 && std::string_view(h.list) != "List1";
}

}  // namespace

void Slip_Title_Fill(const Sheet_Context& sheet) {
    const Slip_Form& form = sheet.form;
    // Headings on every sheet, whichever sections exist; the pre-printed
    // form need not have the price lists of its third copy.
    for (const Section& s : Sections)
        for (const Heading& h : kHeadings) {
            if (sheet.mode == 0 && is_j_price_list(s, h)) continue;
            for (const auto& [column, text] : h.columns)
                form.List_Text(Sheet_Context::Name(s, h.list), column, 0, text);
        }

    // Lists: shown on the colour forms (the amounts block decides per
    // section), hidden on the pre-printed paper, which carries its own.
    for (const Section& s : Sections)
        for (int list = 1; list <= 4; ++list) {
            if (sheet.mode == 0 && s.offset == 2 && (list == 2 || list == 4)) continue;
            form.Visible(Sheet_Context::Name(s, "List", list), sheet.mode != 0);
        }

    // Titles: the document kind of each existing copy.
    for (const Section& s : Sections) {
        const std::string title = Sheet_Context::Name(s, "TITLE");
        if (sheet.mode == 0) {
            form.Visible(title, false);
        } else if (sheet.Exists(s)) {
            if (s.offset > 0) form.Visible(title, true);
            form.Text(title, Denshu_Title.at(static_cast<std::size_t>(sheet.Row(s).DenShu)));
        } else {
            form.Visible(title, false);
        }
    }
}

}  // namespace orvane
