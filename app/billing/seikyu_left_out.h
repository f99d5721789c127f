#pragma once
// An invoice a run print leaves out for a failure of its own.
//
// Each invoice of a run is filled once without output before its pages are
// printed (Seikyu_Form::rehearse). What the invoice's own values bring
// about there leaves that invoice out whole, named, and the run goes on
// with the next: a value a field refuses, a list cell its rows reach that
// the form lacks, a value of its own that cannot be read (a text that is
// not UTF-8, a number beyond range), an address or name too long to print
// readably (Seikyu_Text_Too_Long). What the next invoice would meet as
// well is no invoice's own and stops the run, told as it always was: a
// database that cannot be read (another terminal's lock, a damaged or
// missing file or table), a form without a name every invoice sets or
// without its list, the drawing control, memory; and the printer and the
// document file, which only the output after the rehearsal meets.

#include <exception>
#include <optional>
#include <string>

#include "app/billing/seikyu_print_sources.h"

namespace orvane {

// What lets the shop print an invoice left out. The run has committed it
// with the texts it was made of (the customer's name and address in its
// invoice row, its slips in the archive), and a reissue prints those again:
// a value of its own is mended only by cancelling the invoice, mending the
// customer or the slip and invoicing again. A form that refused the
// invoice is mended, and the invoice reissued.
inline constexpr const char* Seikyu_Invoice_Again_Text =
    "請求一覧から請求書を開いて[取消]で請求締めを取消し、得意先や伝票を直してから[集計]と[確定]をやり直して下さい。";
inline constexpr const char* Seikyu_Reissue_Text = "直してから請求書を再発行して下さい。";

struct Seikyu_Left_Out {
    std::string told;    // the shop's line: "2 二番商店：項目「M_NAME_1」値が不正です。(Text)"
    std::string logged;  // the program log's
    const char* remedy;  // Seikyu_Invoice_Again_Text or Seikyu_Reissue_Text
};

// The line of `invoice` left out for `failure`, which its rehearsal raised;
// nothing when the failure is not the invoice's own.
std::optional<Seikyu_Left_Out> Seikyu_Left_Out_For(const Seikyu_Invoice& invoice, const std::exception& failure);

}  // namespace orvane
