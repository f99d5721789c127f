#pragma once
// The layout runs of a delivery slip: they read the print copy of the slip
// in Temp.Mdb, open their form on Report_Draw, fill and output its pages
// into the document their caller started, close the form and return "" when
// every page was output, otherwise the message to show. Ending or
// abandoning the document is the caller's.

#include <string>

namespace orvane {

// The messages of the runs.
inline constexpr const char* Slip_No_Data_Text = "印刷データなし";
inline constexpr const char* Slip_No_Layout_Text = "納品書レイアウトの設定がされていません";

// The colour slip form of a slip-form setting (System_Rec.NOHINSHO): -1 the
// colour slip with frame, 0 the pre-printed three-part slip, any other
// value the relay three-colour slip.
std::string Slip_Form_File(int nohinsho);

// The colour slip run: every slip record of the print copy, page by page,
// one sheet for every three layout rows (the customer's layout pattern, or
// the three copies of the pre-printed slip). Sets Layout_Ptnno to the
// pattern of the slip's customer when the customer is found.
std::string Print_Slip_Main();

// The F1 delivery note: one copy on custom paper, five item lines a page.
std::string Print_Slip_Main_F1();

}  // namespace orvane
