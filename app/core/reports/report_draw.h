#pragma once
// The program's one report-drawing control (Report_Draw, on the menu bar)
// and the form it opened last (Report_Form): how they are made, and the
// members the print routines call on them. The control's own members are
// called by name; those of a form, its objects collection and an object by
// dispatch id, as the engine declares them.

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/core/records/print_records.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/variant.h"

class QWidget;

namespace orvane {

// The drawing control's ProgID.
inline constexpr const char* Report_Draw_Prog_Id = "Folivra.FvDraw.1";

// What the program's factory (Set_Report_Draw_Factory) makes: the control
// by its ProgID, its (hidden) window placed on the menu bar form `host` as
// "FvDraw". A failure raises (AutomationError); the start-up then goes on
// without the control.
Object_Ref Report_Draw_Make(QWidget& host);

// The message of a print routine that finds no drawing control.
inline constexpr const char* Report_Draw_Missing_Text = "印刷部品(FvDraw)を使用できないため印刷できません。";

// Calls a member of Report_Draw by name and returns its 32-bit result. No
// control raises std::runtime_error with Report_Draw_Missing_Text; what the
// member raises passes through.
std::int32_t Draw_Call(std::string_view member, std::initializer_list<platform::automation::Variant> args = {});

// What the shop reads of a failure that is neither the engine's words nor
// a failure of the shop's data or disk.
inline constexpr const char* Report_Failure_Unknown_Text = "印刷中にエラーが発生しました。";

// The text the shop is shown for a failure that stopped a print: an
// automation error's own description (the engine's Japanese message, with
// the object named), the shop's description of any other failure
// (Error_Description: a file another terminal holds is named, a full disk
// told). A text in a library's English or without words (the automation
// layer's own failures, an empty description) reads
// Report_Failure_Unknown_Text. The failure as it was raised goes to the
// program's log under `area`.
std::string Report_Failure_Text(const std::exception& e, std::string_view area);

// Report_Draw's member, ignoring its result and anything it raises (the
// abandoning calls of a failed print).
void Draw_Call_Quietly(std::string_view member);

// A value an object of a form refused: the engine's error, with the name
// of the object (a list cell's as "List1(2,5)"). A form that lacks the
// object raises the objects collection's own error instead.
class Form_Field_Refused : public platform::automation::AutomationError {
public:
    Form_Field_Refused(const platform::automation::AutomationError& refusal, std::string field);
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

// The members of an opened form.
void Form_Clear_All_Fields(const Object_Ref& form);
// Sets the Text of the form's object `name`; an unknown name raises the
// objects collection's error (0x800A017D), a refused text Form_Field_Refused.
void Form_Set_Text(const Object_Ref& form, const std::string& name, const std::string& text);
std::int32_t Form_Print_Out(const Object_Ref& form);
void Form_Close(const Object_Ref& form);

}  // namespace orvane
