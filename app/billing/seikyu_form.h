#pragma once
// One invoice form opened on the program's drawing control for the pages of
// a print: it stands in Report_Form from the opening until the end of the
// print, and is closed however the print ends. Its fields are set by name,
// its list cells by column and row; a page is output into the document the
// caller started.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/automation/automation_error.h"

namespace orvane {

// A page the engine did not output: its PrintOut result.
struct Seikyu_Page_Failed {
    std::int32_t result;
};

// A list cell the form lacks (its list has fewer rows or columns than the
// invoice's rows reach, or a damaged file holds no cell there): the
// engine's error, with the cell named "List1 2,5".
class Seikyu_Cell_Missing : public platform::automation::AutomationError {
public:
    Seikyu_Cell_Missing(const platform::automation::AutomationError& error, std::string cell);
    const std::string& cell() const { return cell_; }

private:
    std::string cell_;
};

class Seikyu_Form {
public:
    // Opens `file` of Format_Folder (found in any letter case). What the
    // control raises passes on (a missing file: "ﾌｫｰﾑﾌｧｲﾙが見つかりません。").
    explicit Seikyu_Form(const std::string& file);
    // Closes the form and lets Report_Form go.
    ~Seikyu_Form();
    Seikyu_Form(const Seikyu_Form&) = delete;
    Seikyu_Form& operator=(const Seikyu_Form&) = delete;

    void clear_all_fields();
    // An unknown name raises the engine's error with the name added; a
    // refused text raises Form_Field_Refused.
    void set(const std::string& name, const std::string& text);
    // A cell of the list `list`, column and row from 0; as `set`, with the
    // cell named "List1 2,5". A form without the list raises the engine's
    // error with the cell named; one whose list lacks the cell raises
    // Seikyu_Cell_Missing.
    void cell(const char* list, int column, int row, const std::string& text);
    // Outputs the page; a result other than 0 throws Seikyu_Page_Failed.
    // While rehearsing, outputs nothing.
    void print_out();
    // Runs `pages` with every field and cell set as for the print and no
    // page output: what a field refuses is found before any page of an
    // invoice is in the document.
    void rehearse(const std::function<void()>& pages);

private:
    bool rehearsing_ = false;
};

}  // namespace orvane
