#pragma once
// The layout routines of the three invoice forms. Each writes the pages of
// invoices into the document that its caller has started on Report_Draw
// (the paper preset first: A4 for the detailed and the standard form, the
// square sheet for the F1 form) and leaves that document to the caller: it
// neither ends nor abandons it, so a failure is told once, by the caller.
//
// - The run prints take every candidate of W_SEIKYU ticked for closing and
//   for printing, by invoice number; their shop lines are those of the
//   candidates (detailed form) or of the settings (the other two). An
//   invoice that fails on its own (a value a field refuses, a list cell its
//   rows reach that the form lacks, a value that cannot be read) is left
//   out whole, named in the result, and the run goes on with the next:
//   every invoice is first filled without output, then printed
//   (seikyu_left_out.h). (A form that cannot be opened or lacks a name
//   every invoice sets, a database error and a failed page stop the run.)
// - The reissues print the stored invoice Seikyu_View_Sno again; an invoice
//   in neither database (cancelled since the view showed it) prints
//   nothing and comes back Not_Found, for the caller to tell.
//
// Every invoice starts on a new page numbered 1 and shows its amounts on
// page 1 only ("******" on the others). The detailed and the F1 form hold
// 28 list rows a page (a slip row, then a row for each of its goods lines);
// the standard form ten slip lines a page. The run prints and the reissues
// differ as the forms' masks do: zero totals print "0" in a run print and
// nothing in a reissue (detailed and standard form).

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace orvane {

// The invoice the invoice view shows (set when the view is opened).
extern std::int64_t Seikyu_View_Sno;

// The form files, in Format_Folder.
inline constexpr const char* Seikyu_Meisai_Form = "明細請求書.FVF";
inline constexpr const char* Seikyu_Standard_Form = "請求書.FVF";
inline constexpr const char* Seikyu_F1_Form = "F1Seikyusho.FVF";

struct Seikyu_Print_Result {
    enum Outcome {
        Printed,      // every page was output (none when there was nothing to print)
        Page_Failed,  // a page was not output: `code` is its PrintOut result; the pages before it stand
        Failed,       // the form, a field or a database could not serve: `text` says what
        Not_Found,    // a reissue of an invoice in neither database
    };
    Outcome outcome = Printed;
    std::int32_t code = 0;
    std::string text;  // what the user is told (Page_Failed: the result's text)
    // Invoices of a run print that failed on their own, none of their
    // pages output while the run's other invoices printed: one line each,
    // naming the customer (code and name) and what failed (the field or
    // cell and the engine's word, or a value that cannot be read), also
    // after a failure that stopped the run later.
    std::vector<std::string> refused;
    // What lets the shop print them, each once, in the order of the
    // invoices (seikyu_left_out.h).
    std::vector<std::string> remedies;
    bool ok() const { return outcome == Printed; }
};

Seikyu_Print_Result Seikyu_Print_Meisai();
Seikyu_Print_Result Seikyu_Print_Standard();
Seikyu_Print_Result Seikyu_Print_F1();

Seikyu_Print_Result Seikyu_Reissue_Meisai();
Seikyu_Print_Result Seikyu_Reissue_Standard();
Seikyu_Print_Result Seikyu_Reissue_F1();

// For the callers of a run print: tells the invoices left out (if any) in
// the error box above `button`, the others being printed, and what lets
// the shop print them; the document is left as it is.
void Seikyu_Refused_Tell(const Seikyu_Print_Result& result, QWidget* button);

// For the callers: tells a failure of a layout routine in the error box
// above `button` and settles the document. After a failed page the printer
// job is abandoned (AbortPrinter) and the document stays open with the pages
// written before, for the caller to end; after any other failure the
// document is abandoned (AbortDocument). Returns whether the document is
// still open. Nothing is told for a result that is ok or Not_Found.
bool Seikyu_Print_Failure_Tell(const Seikyu_Print_Result& result, QWidget* button);

}  // namespace orvane
