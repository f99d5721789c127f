// Printer settings between a page and the current printer object: a page's
// settings written into the printer (the page view's first paint, the
// window's printer set-up), and the printer the user chose in the printer
// set-up written into each page a job prints.
//
// The printer object gives paper lengths in the control's unit, the page
// settings hold tenths of a millimetre: every length is converted on its
// way, so that a paper keeps its size whatever the host's unit.
#include <algorithm>
#include <exception>
#include <functional>
#include <limits>

#include "controls/printers/cx_printer.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/fv_view_ctrl.h"
#include "engine/base/engine_math.h"
#include "engine/base/units.h"
#include "engine/document/records/page_settings.h"
#include "platform/log/log.h"

namespace fv {
namespace {

constexpr double kFormUnitsPerTenthMm = 5669.291338582677;

long TenthsToUnit(int tenths, int unit) { return FormUnitsToUnit(tenths * kFormUnitsPerTenthMm, unit, true); }

std::int16_t UnitToTenths(long value, int unit) {
    const double tenths = UnitToFormUnits(static_cast<double>(value), unit, true) / kFormUnitsPerTenthMm;
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        RoundToLong(tenths), std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// One setting passed on; a setting the printer refuses (its driver lacks
// it under the host's printer check, a length out of range) is left out
// and logged, the others still go.
void Pass(const char* name, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        platform::log::write("FvView", std::string("printer setting ") + name + " not passed: " + e.what());
    }
}

}  // namespace

void CFvViewCtrl::ApplyPageSettingsToPrinter(const CPageSettings& s) {
    fvcore::CXPrinter* printer = CurrentPrinter();
    const std::int32_t mode = props_.PrintMode;
    if (printer == nullptr || (mode != folPrintDocumentSetting && mode != folPrintAllReflectSetting)) return;
    if (mode == folPrintAllReflectSetting) {
        Pass("Copies", [&] { printer->SetCopies(s.Copies); });
        Pass("PrintQuality", [&] { printer->SetPrintQuality(s.PrintQuality); });
        Pass("Duplex", [&] { printer->SetDuplex(s.Duplex); });
        Pass("Color", [&] { printer->SetColor(s.Color); });
        Pass("TTOption", [&] { printer->SetTTOption(s.TTOption); });
        Pass("Collate", [&] { printer->SetCollate(s.Collate); });
        Pass("YResolution", [&] { printer->SetYResolution(s.YResolution); });
        Pass("DefaultSource", [&] { printer->SetDefaultSource(s.DefaultSource); });
    }
    const int unit = props_.Unit;
    Pass("PaperName", [&] { printer->SetPaperName(s.PaperName); });
    Pass("Orientation", [&] { printer->SetOrientation(static_cast<long>(s.Orientation)); });
    Pass("PaperSize", [&] { printer->SetPaperSize(static_cast<long>(s.PaperSize)); });
    Pass("PaperLength", [&] { printer->SetPaperLength(TenthsToUnit(s.PaperLength, unit)); });
    Pass("PaperWidth", [&] { printer->SetPaperWidth(TenthsToUnit(s.PaperWidth, unit)); });
}

void CFvViewCtrl::WritePrinterSettings(CPageSettings& s) {
    fvcore::CXPrinter* printer = CurrentPrinter();
    if (printer == nullptr) return;
    const int unit = props_.Unit;
    Pass("Copies", [&] { s.Copies = printer->Copies(); });
    Pass("PrintQuality", [&] { s.PrintQuality = printer->PrintQuality(); });
    Pass("Duplex", [&] { s.Duplex = static_cast<std::int16_t>(printer->Duplex()); });
    Pass("Color", [&] { s.Color = static_cast<std::int16_t>(printer->Color()); });
    Pass("TTOption", [&] { s.TTOption = static_cast<std::int16_t>(printer->TTOption()); });
    Pass("Collate", [&] { s.Collate = static_cast<std::int16_t>(printer->Collate()); });
    Pass("YResolution", [&] { s.YResolution = printer->YResolution(); });
    Pass("DefaultSource", [&] { s.DefaultSource = printer->DefaultSource(); });
    Pass("PaperName", [&] { s.PaperName = printer->PaperName(); });
    Pass("Orientation", [&] { s.Orientation = static_cast<std::uint32_t>(printer->Orientation()); });
    Pass("PaperSize", [&] { s.PaperSize = static_cast<std::uint32_t>(printer->PaperSize()); });
    Pass("PaperLength", [&] { s.PaperLength = UnitToTenths(printer->PaperLength(), unit); });
    Pass("PaperWidth", [&] { s.PaperWidth = UnitToTenths(printer->PaperWidth(), unit); });
}

}  // namespace fv
