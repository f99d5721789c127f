#pragma once
// CPageSettings: the printer settings of a print job (printer and device
// names, orientation, paper, scale, copies, quality, colour, duplex,
// resolutions, TrueType option, collation, paper name and source), with the
// mask of settings fixed by the job. Every printer object holds one; a
// document records the settings it was made for, and printing a stored
// document sets the printer from them.
//
// Record in a document file (version 5 as written; strings as in
// document_string.h):
//   magic kMagicPageSettings, version, size
//   PrinterName, DeviceName (strings), Orientation, PaperSize (4 bytes)
//   PaperLength, PaperWidth, PrintScale, Copies, PrintQuality, Color,
//     Duplex, XResolution, YResolution, TTOption, Collate (2 bytes each)
//   PaperName (string)
//   DefaultSource (2 bytes)        version 2 and later
//   ChangeFlag, DirectPrint (4)    version 4 and later; a version-3 record
//                                  carries DirectPrint in a header of
//                                  version 3 and ChangeFlag in one of
//                                  version 2
// The size field holds 98 + the lengths of the three strings, 34 more than
// the record's true length.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/serial/archive_types.h"

namespace fv {

class CDocFileHeader;
class CPropertyMap;
class CChangeDataList;

class CPageSettings {
public:
    static constexpr std::uint32_t kCurrentVersion = 5;

    // ChangeFlag bits: a set bit fixes the setting, so that filling the
    // record from the default printer leaves it as it is.
    enum ChangeFlagBit : std::uint32_t {
        kFixOrientation = 0x1,
        kFixPaperSize = 0x2,
        kFixPaperLength = 0x4,
        kFixPaperWidth = 0x8,
        kFixPrintScale = 0x10,
        kFixCopies = 0x20,
        kFixPrintQuality = 0x40,
        kFixColor = 0x80,
        kFixDuplex = 0x100,
        kFixYResolution = 0x200,
        kFixTTOption = 0x400,
        kFixCollate = 0x800,
        kFixPaperName = 0x1000,
        kFixDefaultSource = 0x2000,
    };

    // Version 5, size 0, empty strings, every number and mask 0, no owner.
    CPageSettings() = default;
    virtual ~CPageSettings() = default;
    CPageSettings(const CPageSettings&) = delete;
    CPageSettings& operator=(const CPageSettings&) = delete;

    // Storing writes the record with the size field as held. Loading raises
    // CAppException 22005 for another magic, reads the fields of the stored
    // version (and of the owner's header version for a version-3 record),
    // and discards what the size field holds beyond GetSize. A short file
    // raises the archive's end-of-file exception.
    virtual void Serialize(CArchive& ar);
    // Every member but the port name, the further value and the owner.
    virtual void CopyFrom(const CPageSettings& source);
    std::unique_ptr<CPageSettings> Clone() const;
    // 98 + the lengths of PrinterName, DeviceName and PaperName.
    std::uint32_t GetSize() const;

    // Printer change codes, as printer objects and stored pages carry them.
    enum ChangeCode : std::uint16_t {
        kChangeOrientation = 1500,
        kChangePaperSize,
        kChangePaperLength,
        kChangePaperWidth,
        kChangePrintScale,
        kChangeCopies,
        kChangePrintQuality,
        kChangeColor,
        kChangeDuplex,
        kChangeYResolution,
        kChangeTTOption,
        kChangeCollate,
        kChangePaperName,
        kChangeDefaultSource,
        kChangeDirectPrint,
    };
    // Applies each printer change code of the map (other codes are
    // skipped): the member takes the value, the code's ChangeFlag bit (0x1
    // for 1500 up to 0x4000 for 1514) is set, and, with a list, the change
    // is appended to it (the old value when the list records old values,
    // else the new one). Unlike the model's setters a change is recorded
    // even when the value is the one held: a printer's change record must
    // carry every setting its host fixed. 16-bit members take 16- or 32-bit
    // values; std::invalid_argument for a value of another type.
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records);

    std::uint32_t Version = kCurrentVersion;
    std::uint32_t Size = 0;
    std::string PrinterName;        // the device argument when a device context is made
    std::string DeviceName;         // driver name
    std::string PortName;           // never stored, never copied
    std::uint32_t Orientation = 0;  // 1 portrait, 2 landscape
    std::uint32_t PaperSize = 0;    // the system's paper code
    std::int16_t PaperLength = 0;   // 0.1 mm
    std::int16_t PaperWidth = 0;    // 0.1 mm
    std::int16_t PrintScale = 0;    // percent
    std::int16_t Copies = 0;
    std::int16_t PrintQuality = 0;
    std::int16_t Color = 0;
    std::int16_t Duplex = 0;
    std::int16_t XResolution = 0;
    std::int16_t YResolution = 0;
    std::int16_t TTOption = 0;
    std::int16_t Collate = 0;
    std::string PaperName;           // the spooler's form name
    std::uint32_t FieldMask = 0;     // settings changed on the printer; never stored
    std::uint32_t ChangeFlag = 0;    // ChangeFlagBit
    std::uint32_t FurtherValue = 0;  // kept by the printer object; never stored, never copied
    std::int16_t DefaultSource = 0;
    std::uint32_t DirectPrint = 0;  // 0 or 1, stored and copied unchanged
    // The header consulted while reading (its version and text encoding);
    // none for a printer's own settings. Never copied.
    const CDocFileHeader* Owner = nullptr;
    std::array<std::string, 3> FurtherNames;  // used only by the printer object; never stored
};

}  // namespace fv
