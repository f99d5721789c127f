/*
 * Defines the shared print state; the object references start empty and Layout_Ptnno starts at
 * zero.
 */
#include "app/core/records/print_records.h"

namespace orvane {

Preview_Record Preview_Rec;
Object_Ref Report_Draw;
Object_Ref Report_Form;
std::array<std::string, 5> Printer_Names;
std::int64_t Layout_Ptnno = 0;

}  // namespace orvane
