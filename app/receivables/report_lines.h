#pragma once
// The pages of the receivables' list prints: 39 lines a page, each line a
// row of named objects whose names end in the line number ("L_CODE1" to
// "L_CODE39") over a rule "Line" + n. The page's own fields (page number,
// date) are written just before each page is stored; on the last page the
// rules after the last used line are hidden.

#include <functional>
#include <string>

#include "app/core/records/print_records.h"
#include "app/core/reports/report_print.h"
#include "app/core/values/value.h"

namespace orvane {

inline constexpr int Report_Lines_Per_Page = 39;

class Report_Lines {
public:
    // `page_fields` writes the fields of page `page` (from 1) into the form.
    Report_Lines(Report_Pages& pages, std::function<void(const Object_Ref& form, int page)> page_fields);

    // The number of the next line; when the page is full it is stored
    // first and the next page starts at line 1.
    int Advance();
    // The last page: the rules after the last used line hidden, the page's
    // fields written. Storing it is left to the print (Report_Print).
    void Finish();

    const Object_Ref& Form() const { return pages_.Form(); }
    // Sets the object `prefix` + line number of line `line`.
    void Set(const std::string& prefix, int line, const std::string& text) const;

private:
    Report_Pages& pages_;
    std::function<void(const Object_Ref&, int)> page_fields_;
    int page_ = 0;
    int line_ = 0;
};

// Shows or hides the form's object `name`; an unknown name raises the
// objects collection's error, naming the object.
void Form_Set_Visible(const Object_Ref& form, const std::string& name, bool visible);

// An amount as "#,##0" shows it: "1,234,567", "-300", and "0" for 0.
std::string Report_Amount_Text(Currency amount);

// Today as the lists date their pages: "2013/6/5".
std::string Report_Creation_Date_Text();

}  // namespace orvane
