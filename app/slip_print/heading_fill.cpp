// The heading items of every copy on a colour slip sheet: delivery date and
// time, page, purpose, slip number and order number, and their captions.

#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/slip_print/slip_layout.h"

namespace orvane {

namespace {

// The order number is printed unless it is blank or a number equal to 0;
// an order number typed with letters is printed too.
bool order_number_printed(const Value& ono) {
    const Value v = Null_Conv(ono, std::int64_t{0});
    return !(Is_Numeric(v) && Leading_Number(Value_Text(v)) == 0);
}

}  // namespace

void Slip_Heading_Fill(const Sheet_Context& sheet) {
    const Slip_Form& form = sheet.form;
    const Slip_Record& slip = sheet.slip;
    auto exists = [&](const Section& s) { return sheet.Exists(s); };
    auto name = [](const Section& s, const char* base) { return Sheet_Context::Name(s, base); };

    // A slip without a delivery date prints the day of printing.
    const Date date = Date_Of(slip, "HTDATE").value_or(Today());
    for (const Section& s : Sections) {
        if (!exists(s)) continue;
        form.Text(name(s, "HTDATE_YYYY"), std::to_string(static_cast<int>(date.year())));
        form.Text(name(s, "HTDATE_MM"), std::to_string(static_cast<unsigned>(date.month())));
        form.Text(name(s, "HTDATE_DD"), std::to_string(static_cast<unsigned>(date.day())));
    }

    // Date captions: the pre-printed paper has its own year, month and day.
    for (const Section& s : Sections) {
        const bool shown = sheet.mode != 0 && exists(s);
        if (sheet.mode != 0) form.Visible(name(s, "HTDATE_L"), shown);
        form.Visible(name(s, "HTDATE_YL"), shown);
        form.Visible(name(s, "HTDATE_ML"), shown);
        form.Visible(name(s, "HTDATE_DL"), shown);
    }

    const std::string time = Text_Of(slip, "HTTIME");
    for (const Section& s : Sections)
        if (exists(s)) form.Text(name(s, "JIKOKU"), time);

    const std::string page = std::to_string(sheet.j) + " 頁";
    for (const Section& s : Sections)
        if (exists(s)) form.Text(name(s, "PAGE"), page);

    const std::string purpose = Text_Of(slip, "YOTONM");
    for (const Section& s : Sections) {
        form.Visible(name(s, "YOTO_L"), exists(s));
        if (exists(s)) form.Text(name(s, "YOTO"), purpose);
    }

    const std::string number = Value_Text(Null_Conv(slip["DNO"], std::int64_t{0}));
    for (const Section& s : Sections) {
        form.Visible(name(s, "NO_L"), sheet.mode != 0 && exists(s));
        if (exists(s)) form.Text(name(s, "DNO"), number);
    }

    if (order_number_printed(slip["ONO"])) {
        const std::string order = "オーダNo." + Value_Text(slip["ONO"]);
        for (const Section& s : Sections)
            if (exists(s)) form.Text(name(s, "ONO"), order);
    }
}

}  // namespace orvane
