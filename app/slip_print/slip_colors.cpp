/*
 * Colours the captions, title bands, receipt stamps and lists of each section of a slip form from
 * that section's two-digit colour code. Slip_Color_Apply reads each existing section's code once
 * through Slip_Color_Code, which replaces an invalid code with 51, then paints the sections in
 * passes. Slip_Color_Value turns a code and a kind into a 0x00BBGGRR colour, and gives black for
 * an invalid code or an unknown kind.
 */
#include "app/slip_print/slip_colors.h"

#include <string>

#include "app/slip_print/slip_layout.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr int kFallbackCode = 51;

// The family colours by tens digit (0x00BBGGRR).
constexpr std::uint32_t kFamily[] = {0, 0xFF0000, 0x008000, 0x004080, 0x0080FF, 0x000000};

// The tens digit, 1 to 5, picks the family, and the units digit must be 1 or 2. For example, 31 is
// valid while 30 and 53 are not.
bool valid(int code) { return code >= 11 && code <= 52 && code % 10 >= 1 && code % 10 <= 2; }

// The captions of a section, painted with kind 5.
constexpr const char* kCaptions[] = {"TDTITLE", "CNTITLE",  "HTDATE_L", "HTDATE_YL", "HTDATE_ML", "HTDATE_DL",
                                     "YOTO_L",  "HINSHU_L", "TOKI_L",   "MSG_L",     "NO_L"};

// caption_columns are the columns whose first row (row 0) is filled with the family colour.
struct List_Cells {
    const char* list;
    std::initializer_list<int> caption_columns;
};
constexpr int kListCount = 4;

// The captions and the seven LOGO parts take the family colour, and the title band takes its fill,
// text and frame from the code.
void paint_captions(const Slip_Form& form, const Section& s, int code) {
    const std::uint32_t caption = Slip_Color_Value(code, Caption);
    for (const char* base : kCaptions) form.Text_Color(Sheet_Context::Name(s, base), caption);
    for (int i = 1; i <= 7; ++i) form.Text_Color(Sheet_Context::Name(s, "LOGO", i), caption);
    const std::string title = Sheet_Context::Name(s, "TITLE");
    form.Fill_Color(title, Slip_Color_Value(code, Title_Fill));
    form.Text_Color(title, Slip_Color_Value(code, Title_Text));
    form.Line_Color(title, Slip_Color_Value(code, Title_Frame));
}

void paint_stamp(const Slip_Form& form, const Section& s, int code) {
    form.Text_Color(Sheet_Context::Name(s, "JYURYOIN"), Slip_Color_Value(code, Caption));
    form.Line_Color(Sheet_Context::Name(s, "JYURYO"), Slip_Color_Value(code, Caption));
}

void paint_lists(const Slip_Form& form, const Section& s, int code) {
    // For each list, the frame and the listed header cells take the family colour, and the list's
    // text is set to white.
    static const List_Cells lists[kListCount] = {
        {"List1", {0, 1, 2}}, {"List2", {0, 1, 2}}, {"List3", {0}}, {"List4", {0, 2, 4}}};
    for (const List_Cells& l : lists) {
        const std::string name = Sheet_Context::Name(s, l.list);
        form.Line_Color(name, Slip_Color_Value(code, Caption));
        form.Text_Color(name, Slip_Color_Value(code, List_Text));
        for (int column : l.caption_columns) form.Cell_Fill_Color(name, column, 0, Slip_Color_Value(code, Caption));
    }
}

}  // namespace

// An invalid code is logged and printed as 51 instead of stopping the print.
int Slip_Color_Code(int code) {
    if (valid(code)) return code;
    platform::log::write("slip_print", "colour code " + std::to_string(code) + " is not valid; printed as " +
                                           std::to_string(kFallbackCode));
    return kFallbackCode;
}

std::uint32_t Slip_Color_Value(int code, int kind) {
    if (!valid(code)) return kBlack;
    // After the valid check, code / 10 is between 1 and 5, so entry 0 of kFamily is never read.
    const std::uint32_t family = kFamily[code / 10];
    // Units 1 fills the title with the family colour and writes white text on it; units 2 leaves
    // it white with family-coloured text. For example, 22 gives a white fill with text 0x008000.
    const bool filled = code % 10 == 1;
    switch (kind) {
    case Title_Fill: return filled ? family : kWhite;
    case Title_Text: return filled ? kWhite : family;
    case Title_Frame:
    case Caption: return family;
    case List_Text: return kWhite;
    default: return kBlack;
    }
}

// Captions and title bands of every existing section, then the receipt
// stamps, then the lists; a section whose layout row is missing is left
// alone (its title and lists are hidden by the run).
void Slip_Color_Apply(const Sheet_Context& sheet) {
    // Indexed by s.offset. A missing section keeps 0, but it is never painted.
    int codes[3] = {};
    // Each code is resolved once here, so an invalid one is logged once per section. The paint
    // passes then only see valid codes and log nothing.
    for (const Section& s : Sections)
        if (sheet.Exists(s)) codes[s.offset] = Slip_Color_Code(sheet.Row(s).PR_Color);
    for (const Section& s : Sections)
        if (sheet.Exists(s)) paint_captions(sheet.form, s, codes[s.offset]);
    for (const Section& s : Sections)
        if (sheet.Exists(s)) paint_stamp(sheet.form, s, codes[s.offset]);
    for (const Section& s : Sections)
        if (sheet.Exists(s)) paint_lists(sheet.form, s, codes[s.offset]);
}

}  // namespace orvane
