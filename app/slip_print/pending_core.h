#pragma once
// TEMPORARY: the print services of the application core that are being
// built on another branch, declared as that branch declares them so that
// this folder builds before they land. Removed when they are merged.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/print_records.h"
#include "platform/automation/variant.h"

namespace orvane {

inline constexpr const char* Report_Draw_Missing_Text = "印刷部品(FvDraw)を使用できないため印刷できません。";
std::int32_t Draw_Call(std::string_view member, std::initializer_list<platform::automation::Variant> args = {});
void Draw_Call_Quietly(std::string_view member);
void Form_Clear_All_Fields(const Object_Ref& form);
std::int32_t Form_Print_Out(const Object_Ref& form);
void Form_Close(const Object_Ref& form);
std::int32_t Printer_Set_A4();
std::int32_t Printer_Set_Half();
std::string Report_Error_Text(std::int32_t code);
void Print_Preview(const std::string& document_file, std::int16_t flag, const std::string& title,
                   const std::string& printer);
std::optional<std::string> Find_File_Any_Case(const std::string& folder, const std::string& name);

}  // namespace orvane
