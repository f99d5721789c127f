// The two-part standard invoice form: the main part (M_) with the shop's
// lines and the copy part (S_) show the same invoice; ten slip lines a page.

#include <cstdio>

#include "app/billing/seikyu_formats.h"
#include "app/billing/seikyu_list_rows.h"
#include "app/billing/seikyu_page_head.h"
#include "app/billing/seikyu_pages.h"
#include "app/billing/seikyu_print.h"
#include "app/billing/seikyu_print_run.h"
#include "app/billing/seikyu_recipient_text.h"
#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

// Ten slips a page. Row r fills the fields numbered r + 1, so 01 to 10.
constexpr int kLines = 10;
// Every head and row field is written once under each prefix, main part first.
constexpr const char* kParts[] = {"M_", "S_"};

// A null value becomes an empty string before Value_Text.
std::string trimmed(const Value& v) { return Value_Text(Null_Conv(v, std::string())); }

void standard_pages(Seikyu_Form& form, const Seikyu_Invoice& invoice, const std::vector<Seikyu_Slip>& slips, bool run) {
    // The run print passes true as the first style flag and the reissue false; the F1 form passes
    // false for both.
    const Seikyu_Head_Style style{run, true, "頁", false};
    Seikyu_Pages pages(form, kLines, [&](int page) {
        const Seikyu_Head h = Seikyu_Head_Make(invoice, page, style);
        // The number, page and closing date are written to both parts before any address field.
        for (const char* p : kParts) {
            form.set(std::string(p) + "SEIKYUBANGOU", h.sno);
            form.set(std::string(p) + "PAGE", h.page);
            form.set(std::string(p) + "SHIME", h.shime);
        }
        for (const char* p : kParts) {
            form.set(std::string(p) + "POST", h.post);
            form.set(std::string(p) + "ADDRESS_1", h.address_1);
            form.set(std::string(p) + "ADDRESS_2", h.address_2);
            form.set(std::string(p) + "NAME_1", h.name_1);
            form.set(std::string(p) + "NAME_2", h.name_2);
            form.set(std::string(p) + "TSCD", h.tscd);
        }
        // The copy part has no shop lines.
        for (std::size_t i = 0; i < h.shop.size(); ++i) form.set(Seikyu_Shop_Names[i], h.shop[i]);
        // Page 1: the balance totals of both parts, then the others; later
        // pages part by part.
        const std::size_t groups[2][2] = {{0, 3}, {3, 6}};
        // Page 1 writes totals 0–2 for M_ and S_, then 3–5 for M_ and S_. Later pages write all
        // six for M_ and then all six for S_. The values are the same either way, but h.totals
        // needs at least six entries.
        if (page == 1) {
            for (const auto& g : groups)
                for (const char* p : kParts)
                    for (std::size_t i = g[0]; i < g[1]; ++i)
                        form.set(std::string(p) + Seikyu_Total_Names[i], h.totals[i]);
        } else {
            for (const char* p : kParts)
                for (std::size_t i = 0; i < h.totals.size(); ++i)
                    form.set(std::string(p) + Seikyu_Total_Names[i], h.totals[i]);
        }
    });
    pages.begin();
    for (const Seikyu_Slip& slip : slips) {
        // Built before the row is requested, so a recipient too long to read throws
        // Seikyu_Text_Too_Long during the rehearsal, before any row of the slip is written.
        const std::string recipient = Seikyu_Recipient_Text(slip);
        pages.row([&](int r) {
            char number[12];
            // r counts from 0, so row 0 gives "01" and row 9 gives "10"; twelve bytes hold any
            // int.
            std::snprintf(number, sizeof number, "%02d", r + 1);
            for (const char* p : kParts) {
                form.set(std::string(p) + "DATE_" + number, Seikyu_Slip_Date(slip));
                form.set(std::string(p) + "DENPYOU_" + number, Seikyu_Slip_Number(slip));
                form.set(std::string(p) + "HINMEI_" + number, trimmed(slip.goods));
                form.set(std::string(p) + "TODOKESAKI_" + number, recipient);
                // An amount that Amount_Of gives no value for prints as 0 through value_or.
                form.set(std::string(p) + "KINGAKU_" + number, Format_Amount_Blank(Amount_Of(slip.amount).value_or(0)));
            }
        });
    }
    pages.end();
}

}  // namespace

// Prints every invoice of the run on the two-part standard form.
Seikyu_Print_Result Seikyu_Print_Standard() {
    return Seikyu_Run_Print(Seikyu_Standard_Form,
                            [](Seikyu_Form& form, const Seikyu_Invoice& invoice,
                               const std::vector<Seikyu_Slip>& slips) { standard_pages(form, invoice, slips, true); });
}

// Prints the stored invoice numbered Seikyu_View_Sno again on the standard form.
Seikyu_Print_Result Seikyu_Reissue_Standard() {
    return Seikyu_Reissue_Print(Seikyu_Standard_Form, [](Seikyu_Form& form, const Seikyu_Invoice& invoice,
                                                         const std::vector<Seikyu_Slip>& slips) {
        standard_pages(form, invoice, slips, false);
    });
}

}  // namespace orvane
