#pragma once
// The print state: the report-drawing control and its form, the printers of
// the settings, the next delivery slip's layout pattern and the next preview.

#include <array>
#include <cstdint>
#include <string>

#include "platform/automation/dispatch.h"

namespace orvane {

// The next print preview. It has no clear routine: it keeps the last
// preview's values until the next one overwrites them.
struct Preview_Record {
    std::string Doc_File;
    int Flag = 0;
    int Result = 0;
    std::string Title;
    std::string Printer;
};

extern Preview_Record Preview_Rec;

// A reference to an object of the report engine (the drawing control and
// the form it opened), reached late-bound through its dispatch interface.
using Object_Ref = platform::automation::Ref<platform::automation::Dispatch>;

// The report-drawing control on the menu bar, and the form opened last.
extern Object_Ref Report_Draw;
extern Object_Ref Report_Form;

// PRINTER1 to PRINTER4 of the settings (indexes 1 to 4).
extern std::array<std::string, 5> Printer_Names;

// The delivery-slip layout pattern of the next delivery slip.
extern std::int64_t Layout_Ptnno;

}  // namespace orvane
