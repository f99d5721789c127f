/*
 * Fills a CPageSettings from a default printer's settings, or from the fixed NoPrinterDefaults
 * values when the pointer is null. A setting is overwritten only while its ChangeFlag bit is
 * clear, so values already marked there are kept. XResolution and PrinterName are set either way.
 */
#include "engine/document/records/printer_defaults.h"

#include "engine/document/records/page_settings.h"

namespace fv {

DefaultPrinterSettings NoPrinterDefaults() {
    DefaultPrinterSettings none;
    none.Orientation = 1;
    none.PaperSize = 9;
    none.PaperLength = 2970;
    none.PaperWidth = 2100;
    none.Scale = 100;
    none.Copies = 1;
    none.PrintQuality = -3;
    none.Color = 2;
    none.Duplex = 1;
    none.YResolution = 0;
    none.TTOption = 1;
    none.Collate = 0;
    none.FormName = "A4";
    none.DefaultSource = 0;
    return none;
}

void FillPageSettingsFromDefaultPrinter(CPageSettings& settings, const DefaultPrinterSettings* printer) {
    // Copying into a local lets the printer case and the fallback case share one path.
    const DefaultPrinterSettings from = printer ? *printer : NoPrinterDefaults();
    // The generic parameters let one helper assign the uint32, int16 and string members alike. The
    // member keeps its value if any bit of the mask is already set in ChangeFlag.
    const auto take = [&](std::uint32_t bit, auto& member, const auto& value) {
        if ((settings.ChangeFlag & bit) == 0) member = value;
    };
    using S = CPageSettings;
    take(S::kFixOrientation, settings.Orientation, from.Orientation);
    take(S::kFixPaperSize, settings.PaperSize, from.PaperSize);
    take(S::kFixPaperLength, settings.PaperLength, from.PaperLength);
    take(S::kFixPaperWidth, settings.PaperWidth, from.PaperWidth);
    take(S::kFixPrintScale, settings.PrintScale, static_cast<std::int16_t>(from.Scale > 0 ? from.Scale : 100));
    take(S::kFixCopies, settings.Copies, from.Copies);
    take(S::kFixPrintQuality, settings.PrintQuality, from.PrintQuality);
    take(S::kFixColor, settings.Color, from.Color);
    take(S::kFixDuplex, settings.Duplex, from.Duplex);
    take(S::kFixYResolution, settings.YResolution, from.YResolution);
    take(S::kFixTTOption, settings.TTOption, from.TTOption);
    take(S::kFixCollate, settings.Collate, from.Collate);
    take(S::kFixPaperName, settings.PaperName, from.FormName);
    take(S::kFixDefaultSource, settings.DefaultSource, from.DefaultSource);
    settings.XResolution = 0;
    settings.PrinterName = printer ? printer->DeviceName : std::string();
}

}  // namespace fv
