#pragma once
// The head of an invoice page as its texts: invoice number, page number,
// closing date, the customer's postal code, address and name on two lines
// each, customer code, the shop's seven lines and the six totals (amounts
// on page 1, "******" on the others and in place of the balance totals of
// an invoice that does not carry its balance forward).

#include <array>
#include <string>

#include "app/billing/seikyu_print_sources.h"
#include "app/billing/seikyu_text_too_long.h"
#include "app/core/reports/shrink_field.h"

namespace orvane {

// The customer's address and name stand on two lines each, which shrink to
// fit and wrap inside their boxes (the same on the three forms): 40 bytes a
// line while they hold it, as ever, a longer text shared out between them,
// never printed below 6 points.
inline constexpr int Seikyu_Head_Line_Width = 40;
inline constexpr double Seikyu_Head_Line_Points = 6;
inline constexpr Shrink_Field Seikyu_Address_Line{97, 5, true};
inline constexpr Shrink_Field Seikyu_Name_Line{99, 6.5, true};

// Where the forms and the two kinds of print write the head differently.
struct Seikyu_Head_Style {
    bool zero_totals = true;         // "#,##0"; otherwise "#,###" (zero left out)
    bool blank_date_today = true;    // a missing closing date prints today's
    const char* page_suffix = "頁";  // after the page number
    bool candidate_shop = false;     // the shop lines kept with the candidate, else the settings'
};

struct Seikyu_Head {
    std::string sno, page, shime, post, address_1, address_2, name_1, name_2, tscd;
    std::array<std::string, 7> shop;    // lines 1 to 7
    std::array<std::string, 6> totals;  // in the order of Seikyu_Total_Names
};

// The six totals, by the name of their main-part object after "M_".
inline constexpr const char* Seikyu_Total_Names[6] = {"ZENKAI",  "NYUKIN",    "KURIKOSHI",
                                                      "OKAIAGE", "SYOUHIZEI", "KONKAI"};
// The objects of the shop lines 1 to 7.
inline constexpr const char* Seikyu_Shop_Names[7] = {"M_SHOP_1",  "M_SHOP_2",  "M_SHOP_ADRS_1", "M_SHOP_ADRS_2",
                                                     "M_BIKOU_1", "M_BIKOU_2", "M_BIKOU_3"};
// What a total shows where its amount is not printed.
inline constexpr const char* Seikyu_Hidden_Total = "******";

// Raises Seikyu_Text_Too_Long (お客様の住所, お客様の氏名) for an address or
// name its lines cannot show at Seikyu_Head_Line_Points.
Seikyu_Head Seikyu_Head_Make(const Seikyu_Invoice& invoice, int page, const Seikyu_Head_Style& style);

}  // namespace orvane
