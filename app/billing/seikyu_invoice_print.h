#pragma once
// The two prints of invoices into the one invoice document Seikyu.cid of
// Report_Data_Folder ("請求書"), each replacing the document of the print
// before, on the form the settings choose (SEIKYUSHO 0 the standard form, 1
// the F1 form on the square sheet, any other value the detailed form, on
// A4), shown afterwards in the preview for the invoice printer PRINTER2:
//
// - the run print of the commit: the committed candidates ticked for
//   printing;
// - the reissue of the invoice view: the invoice Seikyu_View_Sno.
//
// Whatever stops a print (no printer, the document held by the reprint
// screen, a failed page, a missing form) is told above `button`; the
// document is then abandoned, or, after a failed page, ended with the pages
// written before and still shown.

class QWidget;

namespace orvane {

void Seikyu_Run_Document(QWidget* button);
void Seikyu_Reissue_Document(QWidget* button);

}  // namespace orvane
