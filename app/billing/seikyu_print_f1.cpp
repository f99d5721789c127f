// The F1 invoice form on its square sheet: the head and the six totals on
// every page, the slips and their goods lines in List1, 28 rows a page.

#include "app/billing/seikyu_line_text.h"
#include "app/billing/seikyu_list_rows.h"
#include "app/billing/seikyu_page_head.h"
#include "app/billing/seikyu_pages.h"
#include "app/billing/seikyu_print.h"
#include "app/billing/seikyu_print_run.h"
#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

constexpr int kRows = 28;
constexpr const char* kList = "List1";

// Writes every page of one invoice on the F1 form. `run` is true for the run print and false for
// the reissue. It picks the head style, the source of the invoice number, the text of a slip's
// goods cell and the flag passed for a goods line's amount.
void f1_pages(Seikyu_Form& form, const Seikyu_Invoice& invoice, const std::vector<Seikyu_Slip>& slips, bool run) {
    // Totals leave zero out in both prints; the reissue prints the stored
    // number and date as they are and " 頁" after the page number.
    const Seikyu_Head_Style style{false, run, run ? "頁" : " 頁", false};
    // Seikyu_Pages calls this with the page number for each page, so the head, shop lines and six
    // totals are set again on every page.
    Seikyu_Pages pages(form, kRows, [&](int page) {
        const Seikyu_Head h = Seikyu_Head_Make(invoice, page, style);
        // The run print takes the number as Seikyu_Head_Make formats it, while the reissue prints
        // the stored value through Value_Text.
        form.set("M_SEIKYUBANGOU", run ? h.sno : Value_Text(invoice.sno));
        form.set("M_PAGE", h.page);
        form.set("M_SHIME", h.shime);
        form.set("M_POST", h.post);
        form.set("M_ADDRESS_1", h.address_1);
        form.set("M_ADDRESS_2", h.address_2);
        form.set("M_NAME_1", h.name_1);
        form.set("M_NAME_2", h.name_2);
        form.set("M_TSCD", h.tscd);
        // Seikyu_Shop_Names and Seikyu_Total_Names are indexed by position, so h.shop and h.totals
        // must not be longer than those name arrays.
        for (std::size_t i = 0; i < h.shop.size(); ++i) form.set(Seikyu_Shop_Names[i], h.shop[i]);
        for (std::size_t i = 0; i < h.totals.size(); ++i)
            form.set(std::string("M_") + Seikyu_Total_Names[i], h.totals[i]);
    });
    // Built once for the invoice, so the units of M_TANI are read once rather than once per slip.
    Seikyu_Goods_Reader goods;
    pages.begin();
    for (const Seikyu_Slip& slip : slips) {
        // A slip takes one row: date, number, goods text and amount in columns 0, 1, 2 and 6.
        // Columns 3 to 5 stay empty for the goods lines below it.
        pages.row([&](int r) {
            form.cell(kList, 0, r, Seikyu_Slip_Date(slip));
            form.cell(kList, 1, r, Seikyu_Slip_Number(slip));
            // The run print puts a space before the raw goods text; the reissue builds the cell
            // from the goods, the invoice's name and the slip's recipient.
            form.cell(kList, 2, r,
                      run ? " " + Value_Text(Null_Conv(slip.goods, std::string()))
                          : Seikyu_Line_Text(slip.goods, invoice.name, slip.recipient));
            form.cell(kList, 6, r, Seikyu_Row_Amount(slip.amount, false));
        });
        // Each goods line of the slip takes its own row after the slip's row. A slip with three
        // goods lines therefore uses four of the 28 rows.
        for (const Seikyu_Goods& line : goods.lines_of(slip.dno)) {
            pages.row([&](int r) {
                form.cell(kList, 2, r, Seikyu_Goods_Name(line));
                form.cell(kList, 3, r, Seikyu_Row_Amount(line.su, false));
                // When a line has no unit name, column 4 is not written at all.
                if (const std::string unit = Seikyu_Goods_Unit(line); !unit.empty()) form.cell(kList, 4, r, unit);
                form.cell(kList, 5, r, Seikyu_Row_Amount(line.tanka, false));
                // The only cell whose flag differs between the two prints: true for the reissue,
                // false for the run print.
                form.cell(kList, 6, r, Seikyu_Goods_Amount(line.kin, !run));
            });
        }
    }
    pages.end();
}

}  // namespace

// Prints every invoice of the run on the F1 form.
Seikyu_Print_Result Seikyu_Print_F1() {
    return Seikyu_Run_Print(
        Seikyu_F1_Form, [](Seikyu_Form& form, const Seikyu_Invoice& invoice, const std::vector<Seikyu_Slip>& slips) {
            f1_pages(form, invoice, slips, true);
        });
}

// Prints again the stored invoice numbered Seikyu_View_Sno on the F1 form.
Seikyu_Print_Result Seikyu_Reissue_F1() {
    return Seikyu_Reissue_Print(
        Seikyu_F1_Form, [](Seikyu_Form& form, const Seikyu_Invoice& invoice, const std::vector<Seikyu_Slip>& slips) {
            f1_pages(form, invoice, slips, false);
        });
}

}  // namespace orvane
