#include "app/receivables/report_lines.h"

#include "app/core/reports/report_draw.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "platform/automation/automation_error.h"

namespace orvane {

namespace pa = platform::automation;

namespace {
// Dispatch ids of the form's objects collection (IFvForm.FvObjects), its
// Item and an object's Visible.
constexpr pa::DispId Form_FvObjects = 8;
constexpr pa::DispId Objects_Item = 0;
constexpr pa::DispId Object_Visible = 4;
}  // namespace

Report_Lines::Report_Lines(Report_Pages& pages, std::function<void(const Object_Ref&, int)> page_fields)
    : pages_(pages), page_fields_(std::move(page_fields)) {}

int Report_Lines::Advance() {
    // From 39, line_ becomes 40, so page 1's fields are written, Next_Page runs and 1 is returned.
    // The first call goes from 0 to 1 with no page break.
    if (++line_ > Report_Lines_Per_Page) {
        // The fields are written before Next_Page, while the form still holds the finished page.
        page_fields_(pages_.Form(), ++page_);
        pages_.Next_Page();
        line_ = 1;
    }
    return line_;
}

void Report_Lines::Finish() {
    // With 12 lines used, Line13 to Line39 are hidden. With none used, every rule is hidden. With
    // 39 used, nothing is.
    for (int n = line_ + 1; n <= Report_Lines_Per_Page; ++n)
        Form_Set_Visible(pages_.Form(), "Line" + std::to_string(n), false);
    page_fields_(pages_.Form(), ++page_);
}

void Report_Lines::Set(const std::string& prefix, int line, const std::string& text) const {
    Form_Set_Text(pages_.Form(), prefix + std::to_string(line), text);
}

void Form_Set_Visible(const Object_Ref& form, const std::string& name, bool visible) {
    // A null form raises an AutomationError before any dispatch is attempted.
    if (!form) throw pa::AutomationError(pa::ctl_error(91), "オブジェクト変数が設定されていません。");
    const Object_Ref objects = form->invoke(Form_FvObjects, pa::DISPATCH_PROPERTYGET).to_dispatch();
    const pa::Variant key(name);
    Object_Ref object;
    try {
        object = objects->invoke(Objects_Item, pa::DISPATCH_METHOD | pa::DISPATCH_PROPERTYGET, {&key, 1}).to_dispatch();
    } catch (const pa::AutomationError& e) {
        // Rethrown with the object's name appended, keeping the original code, help context and
        // source.
        throw pa::AutomationError(e.code(), e.description() + "(" + name + ")", e.help_context(), e.source());
    }
    const pa::Variant value(visible);
    object->invoke(Object_Visible, pa::DISPATCH_PROPERTYPUT, {&value, 1});
}

// Zero is given directly as "0" and does not go through Kingaku_Format.
std::string Report_Amount_Text(Currency amount) { return amount == 0 ? "0" : Kingaku_Format(amount); }

std::string Report_Creation_Date_Text() {
    const Date today = Today();
    // Month and day are written without zero padding.
    return std::to_string(static_cast<int>(today.year())) + "/" + std::to_string(static_cast<unsigned>(today.month())) +
           "/" + std::to_string(static_cast<unsigned>(today.day()));
}

}  // namespace orvane
