/*
 * Makes the drawing control and wraps the calls the print routines make on it and on an opened
 * form. The control's members are called by name through Draw_Call, which checks Report_Draw each
 * time. A form's members go through object_of and fixed dispatch ids. Report_Failure_Text turns
 * any exception into text the shop can read. Form_Set_Text tells an unknown object name apart from
 * a refused value.
 */
#include "app/core/reports/report_draw.h"

#include <stdexcept>
#include <utility>

#include "app/core/messages/error_description.h"
#include "app/core/messages/shop_text.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/class_factory.h"
#include "platform/automation/hresult.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

namespace pa = platform::automation;

// Dispatch ids of the form (IFvForm), its objects (IFvObjects) and an
// object (IFvObject).
constexpr pa::DispId Form_FvObjects = 8;
constexpr pa::DispId Form_PrintOut = 22;
constexpr pa::DispId Form_ClearAllFields = 23;
constexpr pa::DispId Form_Close_Id = 24;
constexpr pa::DispId Objects_Item = 0;
constexpr pa::DispId Object_Text = 2;

// A null reference becomes an automation error instead of a dereference, so a call on a form that
// is not open fails like any other engine failure.
pa::Dispatch& object_of(const Object_Ref& ref) {
    if (!ref) throw pa::AutomationError(pa::ctl_error(91), "オブジェクト変数が設定されていません。");
    return *ref;
}

}  // namespace

Object_Ref Report_Draw_Make(QWidget& host) {
    Object_Ref control = pa::create_object(Report_Draw_Prog_Id);
    // A missing window is only logged; the control is still returned and used.
    if (control->create_window(host, "FvDraw") == nullptr)
        platform::log::write("report", "the drawing control made no window on the menu bar");
    return control;
}

std::int32_t Draw_Call(std::string_view member, std::initializer_list<pa::Variant> args) {
    if (!Report_Draw) throw std::runtime_error(Report_Draw_Missing_Text);
    return Report_Draw->call(member, args).to_i4();
}

std::string Report_Failure_Text(const std::exception& e, std::string_view area) {
    std::string text;
    // Only automation errors are logged here, with their raw text; other failures go to
    // Error_Description, which receives the area itself.
    if (const auto* automation = dynamic_cast<const pa::AutomationError*>(&e)) {
        platform::log::write(area, e.what());
        text = automation->description();
    } else {
        text = Error_Description(e, area);
    }
    // A text that Is_Shop_Text does not accept, such as a library's English message or an empty
    // description, is replaced by the generic message.
    return Is_Shop_Text(text) ? text : Report_Failure_Unknown_Text;
}

void Draw_Call_Quietly(std::string_view member) {
    try {
        // With no control this does nothing, and whatever the call raises is logged with the
        // member's name and never passed on.
        if (Report_Draw) Report_Draw->call(member);
    } catch (const std::exception& e) {
        platform::log::write("report", std::string(member) + " failed: " + e.what());
    }
}

// Code, description, help context and source are all copied, so a handler that catches
// AutomationError sees the engine's error unchanged, plus the field name.
Form_Field_Refused::Form_Field_Refused(const pa::AutomationError& refusal, std::string field)
    : pa::AutomationError(refusal.code(), refusal.description(), refusal.help_context(), refusal.source()),
      field_(std::move(field)) {}

void Form_Clear_All_Fields(const Object_Ref& form) { object_of(form).invoke(Form_ClearAllFields, pa::DISPATCH_METHOD); }

void Form_Set_Text(const Object_Ref& form, const std::string& name, const std::string& text) {
    const Object_Ref objects = object_of(form).invoke(Form_FvObjects, pa::DISPATCH_PROPERTYGET).to_dispatch();
    const pa::Variant key(name);
    Object_Ref object;
    try {
        object = object_of(objects)
                     .invoke(Objects_Item, pa::DISPATCH_METHOD | pa::DISPATCH_PROPERTYGET, {&key, 1})
                     .to_dispatch();
    } catch (const pa::AutomationError& e) {
        // The engine's text does not say which name the form lacks.
        throw pa::AutomationError(e.code(), e.description() + "(" + name + ")", e.help_context(), e.source());
    }
    const pa::Variant value(text);
    try {
        object_of(object).invoke(Object_Text, pa::DISPATCH_PROPERTYPUT, {&value, 1});
    } catch (const pa::AutomationError& e) {
        // A refused value raises a different type from a failed lookup, so callers can tell a
        // missing object from a bad text.
        throw Form_Field_Refused(e, name);
    }
}

std::int32_t Form_Print_Out(const Object_Ref& form) {
    // 0 means the page was written; any other value is an engine result code, which the print
    // routines show with Report_Error_Text.
    return object_of(form).invoke(Form_PrintOut, pa::DISPATCH_METHOD).to_i4();
}

void Form_Close(const Object_Ref& form) { object_of(form).invoke(Form_Close_Id, pa::DISPATCH_METHOD); }

}  // namespace orvane
