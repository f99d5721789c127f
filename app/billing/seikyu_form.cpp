#include "app/billing/seikyu_form.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/core/data/database_paths.h"
#include "app/core/records/print_records.h"
#include "app/core/reports/file_lookup.h"
#include "app/core/reports/report_draw.h"
#include "platform/automation/automation_error.h"
#include "platform/log/log.h"

namespace orvane {
namespace pa = platform::automation;

namespace {

// Dispatch ids of the list member of an object and of a list cell's text.
constexpr pa::DispId Object_FvListCell = 89;
constexpr pa::DispId Object_Item = 0;
constexpr pa::DispId Form_FvObjects = 8;
constexpr pa::DispId Cell_Text = 3;

}  // namespace

Seikyu_Cell_Missing::Seikyu_Cell_Missing(const pa::AutomationError& error, std::string cell)
    : pa::AutomationError(error.code(), error.description(), error.help_context(), error.source()),
      cell_(std::move(cell)) {}

Seikyu_Form::Seikyu_Form(const std::string& file) {
    // A file spelt otherwise on the disk is still the form; a missing one is
    // named as the control would name it.
    const std::string path = Find_File_Any_Case(Format_Folder, file).value_or(Format_Folder + file);
    if (!Report_Draw) throw std::runtime_error(Report_Draw_Missing_Text);
    Report_Form = Report_Draw->call("OpenForm", {pa::Variant(path)}).to_dispatch();
}

Seikyu_Form::~Seikyu_Form() {
    try {
        if (Report_Form) Form_Close(Report_Form);
    } catch (const std::exception& e) {
        platform::log::write("billing", std::string("closing the invoice form failed: ") + e.what());
    }
    Report_Form.reset();
}

void Seikyu_Form::clear_all_fields() { Form_Clear_All_Fields(Report_Form); }

void Seikyu_Form::set(const std::string& name, const std::string& text) { Form_Set_Text(Report_Form, name, text); }

void Seikyu_Form::cell(const char* list, int column, int row, const std::string& text) {
    // The engine's text does not say which cell the form lacks or refuses.
    const std::string where = std::string(list) + " " + std::to_string(column) + "," + std::to_string(row);
    const auto named = [&](const pa::AutomationError& e) {
        return pa::AutomationError(e.code(), e.description() + "(" + where + ")", e.help_context(), e.source());
    };
    Object_Ref object;
    try {
        const Object_Ref objects = Report_Form->invoke(Form_FvObjects, pa::DISPATCH_PROPERTYGET).to_dispatch();
        const pa::Variant key(list);
        object = objects->invoke(Object_Item, pa::DISPATCH_METHOD | pa::DISPATCH_PROPERTYGET, {&key, 1}).to_dispatch();
    } catch (const pa::AutomationError& e) {
        throw named(e);
    }
    // Whether a cell is there depends on the rows an invoice reaches, not
    // only on the form: told apart from a list the form lacks.
    Object_Ref cell;
    try {
        const pa::Variant at[] = {pa::Variant(column), pa::Variant(row)};
        cell = object->invoke(Object_FvListCell, pa::DISPATCH_PROPERTYGET, at).to_dispatch();
    } catch (const pa::AutomationError& e) {
        throw Seikyu_Cell_Missing(named(e), where);
    }
    const pa::Variant value(text);
    try {
        cell->invoke(Cell_Text, pa::DISPATCH_PROPERTYPUT, {&value, 1});
    } catch (const pa::AutomationError& e) {
        throw Form_Field_Refused(named(e), where);
    }
}

void Seikyu_Form::print_out() {
    if (rehearsing_) return;
    if (const std::int32_t result = Form_Print_Out(Report_Form)) throw Seikyu_Page_Failed{result};
}

void Seikyu_Form::rehearse(const std::function<void()>& pages) {
    rehearsing_ = true;
    try {
        pages();
    } catch (...) {
        rehearsing_ = false;
        throw;
    }
    rehearsing_ = false;
}

}  // namespace orvane
