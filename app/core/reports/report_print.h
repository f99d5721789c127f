#pragma once
// The print of a report on the program's drawing control: a document of
// pages written into Report_Data_Folder from a form of Format_Folder, then
// shown in the print preview for the printer of its kind. The single address
// label and the promotion label sheet print through it.
//
// The sequence: the printer preset; a document of the same name deleted;
// StartDocument; OpenForm (kept in Report_Form) and ClearAllFields; the
// caller fills the pages; the last page's PrintOut; Close; EndDocument;
// Print_Preview. A result other than 0 is shown with Report_Error_Text
// beside the pressed button, followed by AbortPrinter (and AbortDocument
// when pages were being written); no preview follows.
//
// Beyond the engine's results, whatever else stops a print is told the same
// way and abandons the document, and the program goes on: a form file that
// is missing ("ﾌｫｰﾑﾌｧｲﾙが見つかりません。") or cannot be read, a form that
// lacks a field the caller fills (the engine's text with the field's name),
// a preset that fails (no printer: "プリンタがインストールされていません"),
// a preview that cannot open the document.

#include <cstdint>
#include <functional>
#include <string>

#include "app/core/records/print_records.h"

class QWidget;

namespace orvane {

struct Report_Job {
    std::int32_t (*preset)();        // Printer_Set_A4 ...
    std::string document;            // file name in Report_Data_Folder
    std::string title;               // preview title, and document name unless given
    std::string form;                // file name in Format_Folder (any case)
    std::string printer;             // the printer the preview prints on
    std::string document_name = {};  // the name stored in the document, when not the title
};

// The pages of the document being written.
class Report_Pages {
public:
    explicit Report_Pages(Object_Ref form) : form_(std::move(form)) {}
    // The opened form, its fields emptied at the start of every page.
    const Object_Ref& Form() const { return form_; }
    // Writes the page filled so far and starts an empty one. A result other
    // than 0 ends the print as a failed page.
    void Next_Page();

private:
    Object_Ref form_;
};

// The message of a form file that is not there.
inline constexpr const char* Form_File_Missing_Text = "ﾌｫｰﾑﾌｧｲﾙが見つかりません。";

// Runs the print; `fill` writes the pages' fields (the last page is written
// after it returns). Messages stand above `button`, left edges aligned.
// True when the document was written and the preview shown.
bool Report_Print(const Report_Job& job, QWidget* button, const std::function<void(Report_Pages&)>& fill);

}  // namespace orvane
