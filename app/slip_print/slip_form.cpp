/*
 * Fills the named objects of an opened report form through automation dispatch calls: the form,
 * then its objects collection, then one object by name, then a property by dispatch id.
 * Slip_Form_Open stores the opened form in the global Report_Form and wraps it in a Slip_Form.
 * Every setter looks its object up again through Item, so a missing name and a refused value are
 * told apart and raised as different Print_Form_Error messages. Slip_Form_Close_Quietly closes
 * Report_Form at the end of a run.
 */
#include "app/slip_print/slip_form.h"

#include <utility>

#include "app/core/data/database_paths.h"
#include "app/core/reports/report_draw.h"
#include "platform/automation/automation_error.h"
#include "platform/log/log.h"

namespace orvane {

namespace pa = platform::automation;

namespace {

// Dispatch ids of the form, its objects collection, an object and a list
// cell, as the engine declares them.
constexpr pa::DispId kFvObjects = 8;
constexpr pa::DispId kItem = 0;
constexpr pa::DispId kText = 2;
constexpr pa::DispId kVisible = 4;
constexpr pa::DispId kFillColor = 8;
constexpr pa::DispId kLineColor = 11;
constexpr pa::DispId kAlignment = 35;
constexpr pa::DispId kTextColor = 52;
constexpr pa::DispId kListText = 85;
constexpr pa::DispId kFvListCell = 89;
constexpr pa::DispId kCellFillColor = 7;

// A 0x00BBGGRR colour is at most 0x00FFFFFF, which fits in a signed 32-bit value, so the cast
// keeps the number unchanged.
pa::Variant color_variant(std::uint32_t color) { return pa::Variant(static_cast<std::int32_t>(color)); }

// Never returns. The engine's description is appended in full-width brackets only when it is not
// empty.
[[noreturn]] void refused(const std::string& file, const std::string& name, const pa::AutomationError& e) {
    std::string message = "帳票「" + file + "」の項目「" + name + "」に値を設定できません。";
    if (!e.description().empty()) message += "（" + e.description() + "）";
    throw Print_Form_Error(message);
}

}  // namespace

Slip_Form::Slip_Form(Object_Ref form, std::string file) : form_(std::move(form)), file_(std::move(file)) {
    // The objects collection is fetched once here, and every Item lookup reuses it.
    objects_ = form_->invoke(kFvObjects, pa::DISPATCH_PROPERTYGET).to_dispatch();
}

Object_Ref Slip_Form::Item(const std::string& name) const {
    const pa::Variant args[] = {pa::Variant(name)};
    try {
        // Any automation error from the collection lookup is reported as a name the form lacks.
        return objects_->invoke(kItem, pa::DISPATCH_PROPERTYGET, args).to_dispatch();
    } catch (const pa::AutomationError&) {
        throw Print_Form_Error("帳票「" + file_ + "」に項目「" + name + "」がありません。");
    }
}

void Slip_Form::Put(const std::string& name, pa::DispId dispid, const pa::Variant& value) const {
    // The lookup sits outside the try, so a missing object raises its own message rather than the
    // refused-value one.
    const Object_Ref object = Item(name);
    const pa::Variant args[] = {value};
    try {
        object->invoke(dispid, pa::DISPATCH_PROPERTYPUT, args);
    } catch (const pa::AutomationError& e) {
        refused(file_, name, e);
    }
}

void Slip_Form::Text(const std::string& name, const std::string& text) const { Put(name, kText, pa::Variant(text)); }
void Slip_Form::Visible(const std::string& name, bool visible) const { Put(name, kVisible, pa::Variant(visible)); }
void Slip_Form::Alignment(const std::string& name, std::int32_t alignment) const {
    Put(name, kAlignment, pa::Variant(alignment));
}
void Slip_Form::Fill_Color(const std::string& name, std::uint32_t color) const {
    Put(name, kFillColor, color_variant(color));
}
void Slip_Form::Line_Color(const std::string& name, std::uint32_t color) const {
    Put(name, kLineColor, color_variant(color));
}
void Slip_Form::Text_Color(const std::string& name, std::uint32_t color) const {
    Put(name, kTextColor, color_variant(color));
}

void Slip_Form::List_Text(const std::string& name, std::int32_t column, std::int32_t row,
                          const std::string& text) const {
    const Object_Ref object = Item(name);
    // The indexed property takes column, then row, then the text being put.
    const pa::Variant args[] = {pa::Variant(column), pa::Variant(row), pa::Variant(text)};
    try {
        object->invoke(kListText, pa::DISPATCH_PROPERTYPUT, args);
    } catch (const pa::AutomationError& e) {
        refused(file_, name, e);
    }
}

void Slip_Form::Cell_Fill_Color(const std::string& name, std::int32_t column, std::int32_t row,
                                std::uint32_t color) const {
    const Object_Ref object = Item(name);
    const pa::Variant position[] = {pa::Variant(column), pa::Variant(row)};
    const pa::Variant value[] = {color_variant(color)};
    try {
        // The cell is first fetched as an object by column and row, and then its fill colour is
        // put. A failure in either step is reported as a refused value.
        object->invoke(kFvListCell, pa::DISPATCH_PROPERTYGET, position)
            .to_dispatch()
            ->invoke(kCellFillColor, pa::DISPATCH_PROPERTYPUT, value);
    } catch (const pa::AutomationError& e) {
        refused(file_, name, e);
    }
}

Slip_Form Slip_Form_Open(const std::string& file) {
    // Report_Form is cleared before the open, so a failed open leaves Slip_Form_Close_Quietly
    // nothing to close.
    Report_Form = Object_Ref();
    if (!Report_Draw) throw Print_Form_Error(Report_Draw_Missing_Text);
    const pa::Variant args[] = {pa::Variant(Format_Folder + file)};
    try {
        Report_Form = Report_Draw->call("OpenForm", args).to_dispatch();
    } catch (const pa::AutomationError& e) {
        std::string message = "帳票「" + file + "」を開けません。";
        if (!e.description().empty()) message += "（" + e.description() + "）";
        throw Print_Form_Error(message);
    }
    // The returned Slip_Form holds the same object reference as Report_Form.
    return Slip_Form(Report_Form, file);
}

void Slip_Form_Close_Quietly() {
    if (!Report_Form) return;
    try {
        Form_Close(Report_Form);
    } catch (const std::exception& e) {
        platform::log::write("slip_print", std::string("closing the form failed: ") + e.what());
    }
}

}  // namespace orvane
