#pragma once
// CXPrinter: one printer of the spooler as the hosts see it (IFvPrinter).
// Its settings are read from the spooler when first needed, shown in the
// host's length unit, and every change a host makes is recorded as a
// printer change code (1500-1513) both in its page settings and in a
// change record that the drawing control copies into documents. With the
// host's support check on, settings the driver lacks raise 482 / 20025.
// Paper sizes are fitted to the printer's papers and user forms.
//
// Errors are PrinterError (printer_error.h).

#include <memory>
#include <optional>
#include <string>

#include "controls/printers/dev_mode_cache.h"
#include "engine/document/page/page_value_map.h"
#include "engine/document/records/page_settings.h"
#include "engine/model/properties/property_value.h"
#include "platform/printing/dev_mode.h"
#include "platform/printing/print_job.h"
#include "platform/printing/printers.h"

namespace fv {
class FvFormInfo;
}

namespace fvcore {

class CXPrinters;
class CPrinterPapers;

// A form of a drawing control as SetFormSize reads it: the control it
// belongs to and its form root's paper.
struct FormObjectRef {
    const void* host_control = nullptr;
    const fv::FvFormInfo* form = nullptr;
};

// The DMPAPER code of a form's paper kind: 0 A3, 1 B4, 2 A4, 3 B5, 4 A5,
// 5 postcard; any other kind (256 the user size) is 256.
int FormPaperToDmPaper(int form_paper);

class CXPrinter {
public:
    CXPrinter(CXPrinters* owner, std::string name, bool placeholder = false);
    ~CXPrinter();
    CXPrinter(const CXPrinter&) = delete;
    CXPrinter& operator=(const CXPrinter&) = delete;

    // ---- IFvPrinter
    std::string PrinterName() const;
    std::string DeviceName();
    long Orientation();
    void SetOrientation(long value);
    long PaperSize();
    void SetPaperSize(long value);
    long PaperLength();  // host unit
    void SetPaperLength(long value);
    long PaperWidth();
    void SetPaperWidth(long value);
    short PrintScale() const;
    void SetPrintScale(short value);
    short Copies();
    void SetCopies(short value);
    short PrintQuality();
    void SetPrintQuality(short value);
    std::string PaperName();
    void SetPaperName(const std::string& value);
    long Duplex();
    void SetDuplex(long value);
    long Color();
    void SetColor(long value);
    long TTOption();
    void SetTTOption(long value);
    long Collate();
    void SetCollate(long value);
    short YResolution();
    void SetYResolution(short value);
    short DefaultSource();
    void SetDefaultSource(short value);
    unsigned short DriverVersion();
    std::string DriverConfigName();
    std::string Comment();
    std::string Location();
    std::string BinName();
    // 0, -18 or -22 as the paper could be set; -21 when the printer cannot
    // take the form's paper.
    long SetFormSize(const FormObjectRef& form);

    // ---- What the collection and the channel use
    // Reads the settings once (1050 / 20201 unbound, 482 / 20007 when the
    // spooler does not know the printer).
    void Load();
    // Forgets the recorded changes and the settings: the next access reads
    // the spooler again.
    void Reset();
    int LoadState() const { return load_state_; }
    bool IsPlaceholder() const { return placeholder_; }
    fv::CPageSettings& Settings() { return settings_; }
    const fv::CPageSettings& Settings() const { return settings_; }
    const fv::CPageValueMap& ChangeRecord() const { return change_record_; }
    const std::string& SpoolerName() const { return spooler_name_; }
    const std::string& Port() const { return port_; }
    const std::optional<platform::printing::PrinterInfo>& DriverInfo() const { return info_; }
    // The settings as a device mode (the fields of the printer's own mask).
    const platform::printing::DevMode* FillDevMode();
    // Whether the printer can print paper c of w × l (0.1 mm).
    bool IsAcceptablePaper(long code, int width, int length);
    // Writes `record` (or the printer's own settings) into the device mode
    // and resets the job's context with it.
    void ApplyPageSettings(platform::printing::PrintJob& job, const fv::CPageSettings* record);
    // An information context for the printer's settings: non-zero on
    // success (a load that failed earlier is no error here).
    long CreateDC(platform::printing::InfoContext& context);
    // Starts a job: its id; -11 no device context, -12 the spooler refused.
    long StartDoc(const std::string& document_name, platform::printing::PrintJob& job);
    // Takes over a device mode chosen in a dialog: no change is recorded.
    void TakeDevMode(const platform::printing::DevMode& dev_mode);
    void SetOwner(CXPrinters* owner) { owner_ = owner; }
    void MarkLoaded(std::uint32_t field_mask);
    // The printer's papers with the host's automatic-form switch: as read
    // at loading while no form was added or deleted since, else read anew.
    std::unique_ptr<CPrinterPapers> Papers();

private:
    void EnsureLoaded();
    void Check(std::uint32_t fields);
    void CheckForm();
    bool SupportCheckOn() const;
    void Record(std::uint16_t code, fv::PropertyValue value);
    void WriteSettingsToDevMode();
    void FillFromDevMode(const platform::printing::DevMode& dm);
    long ToHostUnit(int tenths) const;
    std::int16_t FromHostUnit(long value) const;

    fv::CPageSettings settings_;
    int load_state_ = 0;
    std::string spooler_name_;
    std::string port_;
    std::optional<platform::printing::DevMode> dev_mode_;
    fv::CPageValueMap change_record_;
    CXPrinters* owner_;
    std::optional<platform::printing::PrinterInfo> info_;
    int forms_generation_ = 0;  // of the papers in info_
    std::unique_ptr<CDevModeCache> dev_mode_cache_;
    std::string driver_config_name_;
    bool placeholder_;
};

}  // namespace fvcore
