/*
 * Gives the drawing control's current printer one of three papers through one shared routine. The
 * routine resets the control, sets the size and, for a user-defined paper, its length and width,
 * then a 100 percent scale and portrait, and last checks that a printer is installed.
 */
#include "app/core/reports/printer_presets.h"

#include <optional>
#include <stdexcept>

#include "app/core/reports/report_draw.h"

namespace orvane {

namespace {

namespace pa = platform::automation;

constexpr std::int32_t Paper_A4 = 9;      // folPaperA4
constexpr std::int32_t Paper_User = 256;  // folPaperUser
constexpr std::int32_t Portrait = 1;      // folOrientVertical
constexpr std::int32_t No_Printer = -9;   // folErrNoPrinter

// Lengths in the control's unit, hundredths of a millimetre.
struct Paper {
    std::int32_t size;
    std::optional<std::int32_t> length;
    std::optional<std::int32_t> width;
};

// A nonzero result of Initialize is returned as it is, and the printer is left untouched. A
// missing Printer object gives -9. For example, Printer_Set_Half writes PaperSize 256, PaperLength
// 11430 and PaperWidth 22860, while A4 writes neither length nor width.
std::int32_t preset(const Paper& paper) {
    if (const std::int32_t result = Draw_Call("Initialize")) return result;
    const Object_Ref printer = Report_Draw->get("Printer").to_dispatch();
    if (!printer) return No_Printer;
    printer->put("PaperSize", pa::Variant(paper.size));
    if (paper.length) printer->put("PaperLength", pa::Variant(*paper.length));
    if (paper.width) printer->put("PaperWidth", pa::Variant(*paper.width));
    printer->put("PrintScale", pa::Variant(std::int16_t{100}));
    printer->put("Orientation", pa::Variant(Portrait));
    const Object_Ref printers = Report_Draw->get("FvPrinters").to_dispatch();
    // This check comes after the settings, so with no printer installed the settings are still
    // made and the result is -9; a missing FvPrinters object also gives -9.
    return printers && printers->get("Count").to_i4() > 0 ? 0 : No_Printer;
}

}  // namespace

std::int32_t Printer_Set_A4() { return preset({Paper_A4, std::nullopt, std::nullopt}); }

std::int32_t Printer_Set_Square() { return preset({Paper_User, 22860, 22860}); }

std::int32_t Printer_Set_Half() { return preset({Paper_User, 11430, 22860}); }

}  // namespace orvane
