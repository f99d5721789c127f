#pragma once
// The slip print request: the one routine through which the slip screens
// print a stored slip, as the delivery slip in the form the settings choose
// or as the relay order sheet.

#include <cstdint>
#include <string>

namespace orvane {

inline constexpr const char* Printer_Init_Failed_Text = "プリンタの初期化に失敗しました。";

// Prints Slip_Save_Rec.Dno (from OldDATA.mdb when Slip_Save_Rec.Archived)
// as Slip_Save_Rec.Print_Kind: 0 the delivery slip, 1 the relay order
// sheet, anything else nothing. The paper is set by the printer preset of
// the form (A4; the F1 note's half sheet), the pages written into
// "slip.cid" (or "hachu.cid") and shown in the modal preview for PRINTER1
// (PRINTER4). Returns "" when printed or when there was nothing to do,
// otherwise the message to show; a failed document is abandoned and not
// previewed. The slip screens reach it as their Print_Slip (the print hook
// Slip_Print_Install installs); it has a name of its own because that
// forwarding routine already holds the name in this namespace.
std::string Print_Slip_Request();

// The delivery-slip part of Print_Slip_Request after the printer preset and before
// the preview: the print copy of slip `dno`, then "slip.cid" written by the
// layout run of the slip-form setting. "" when the document was ended.
std::string Delivery_Slip_Write(std::int64_t dno, bool archived);

}  // namespace orvane
