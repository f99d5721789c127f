#pragma once
// Filling page settings from the default printer. The printer layer hands
// in what the default printer's settings say; without a default printer
// (none handed in) the settings of an A4 portrait page are taken.

#include <cstdint>
#include <string>

namespace fv {

class CPageSettings;

// The default printer's settings as its device mode gives them.
struct DefaultPrinterSettings {
    std::string DeviceName;  // the printer's name
    std::uint32_t Orientation = 1;
    std::uint32_t PaperSize = 9;
    std::int16_t PaperLength = 0;
    std::int16_t PaperWidth = 0;
    std::int16_t Scale = 100;
    std::int16_t Copies = 1;
    std::int16_t PrintQuality = 0;
    std::int16_t Color = 0;
    std::int16_t Duplex = 0;
    std::int16_t YResolution = 0;
    std::int16_t TTOption = 0;
    std::int16_t Collate = 0;
    std::string FormName;
    std::int16_t DefaultSource = 0;
};

// Every setting whose ChangeFlag bit is clear takes the printer's value
// (PrintScale 100 where the printer gives 0 or less); XResolution becomes 0
// and PrinterName the printer's device name. Without a printer the values
// are Orientation 1, PaperSize 9, PaperLength 2970, PaperWidth 2100,
// PrintScale 100, Copies 1, PrintQuality -3, Color 2, Duplex 1,
// YResolution 0, TTOption 1, Collate 0, PaperName "A4", DefaultSource 0,
// and PrinterName becomes empty.
void FillPageSettingsFromDefaultPrinter(CPageSettings& settings, const DefaultPrinterSettings* printer);

// What FillPageSettingsFromDefaultPrinter takes when there is no printer.
DefaultPrinterSettings NoPrinterDefaults();

}  // namespace fv
