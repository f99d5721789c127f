#pragma once
// The relay order sheet ("J発注書"): a slip gathered into the work table
// W_JUHACHU of Temp.Mdb and printed one page a row into "hachu.cid".

#include <cstdint>
#include <string>

namespace orvane {

inline constexpr const char* Order_Sheet_No_Slip_Text = "印刷対象がありません。";

// Empties W_JUHACHU and, when slip `dno` is found (in OldDATA.mdb when
// `archived`, else in DATA.mdb), writes its one row: destination, orderer,
// goods, the shop's own relay data, the partner's member code and the
// amounts of the relay lines (goods line EDA 1, fee 90996, expenses 90997;
// a missing line counts 0). False when the slip was not found.
bool Juhachu_Build(std::int64_t dno, bool archived);

// "" when every row of W_JUHACHU can be printed with its texts whole and
// readable; otherwise the message that says which text cannot.
std::string Order_Sheet_Check();

// One page of the order-sheet form a row of W_JUHACHU, into the document
// started on Report_Draw: "" or the message of a page that failed (no
// further pages) or of a form that cannot be filled.
std::string Order_Sheet_Pages();

// The order-sheet branch of Print_Slip_Request, after the A4 preset: the work
// table and its check, then the document and its preview for PRINTER4. ""
// or the message to show.
std::string Print_Order_Sheet(std::int64_t dno, bool archived);

}  // namespace orvane
