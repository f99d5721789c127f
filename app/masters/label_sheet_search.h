#pragma once
// The customers of the promotion label sheet: per orderer, the sum and the
// number of its sales slips of the live and the archive file within the
// conditions, kept in the work table W_LABELSHEET of Temp.Mdb (one row per
// orderer: a registered customer by its code, a walk-in buyer without code
// by its name), then optionally only the best by amount or by number of
// slips. Each row carries a print mark FLG.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/reports/label_sheet.h"
#include "app/core/values/value.h"

namespace orvane {

struct Label_Sheet_Conditions {
    std::optional<Date> from{};           // delivery date HTDATE on or after
    std::optional<Date> to{};             // delivery date on or before
    std::optional<std::int64_t> yoto{};   // purpose YOTO
    std::optional<Currency> min_total{};  // slip TOTAL at least
};

// The ranking options of the screen, 0 to 6: all; amount top 10, 30, 50;
// number of slips top 5, 10, 30.
inline constexpr int Label_Sheet_Options = 7;

// Empties W_LABELSHEET and fills it from the slips of DATA.mdb and OldDATA.mdb
// (a slip that stands identically in both counts once), in slip-number
// order: a registered orderer (CNCD not 0) gets one row by its code, a
// walk-in buyer one row per name with every space removed and made
// full-width; a slip without orderer name or address adds no row, later
// slips of a row add their TOTAL to KIN and 1 to KAISU (name, postal code
// and address stay those of the first). Every row is marked for printing.
// Then keeps, under options 1 to 6, the rows up to the option's rank by KIN
// or KAISU, where equal values share a rank (so ties at the last rank all
// stay). Database errors (DbError) go to the caller; W_LABELSHEET is then
// as it was.
void Label_Sheet_Search(const Label_Sheet_Conditions& conditions, int option);

// The grid's query of W_LABELSHEET for an option, with the row's rowid as
// RID: by code and name, or by KIN or KAISU descending first.
std::string Label_Sheet_List_Sql(int option);

// Sets the print mark of one row (by RID), or of every row.
void Label_Sheet_Mark(std::int64_t rid, bool on);
void Label_Sheet_Mark_All(bool on);

// The labels of the marked rows, in the order of the grid's query
// `list_sql`: code (empty for a walk-in buyer), postal code, address and
// name.
std::vector<Label_Texts> Label_Sheet_Marked(const std::string& list_sql);

// "" when every label shows its address and name at a size a shop reads
// (Label_Unreadable); otherwise the message for the first that does not:
// the beginning of its name, which of its texts is too long, and that the
// row's mark is to be cleared.
std::string Label_Sheet_Check(const std::vector<Label_Texts>& labels);

// That message for the label of the name `simei` whose `what` ("住所" or
// "氏名") is too long.
std::string Label_Sheet_Long_Text(const std::string& simei, std::string_view what);

}  // namespace orvane
