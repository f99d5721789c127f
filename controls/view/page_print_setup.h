#pragma once
// CPagePrintSetup: the geometry of one page as it will print. It takes the
// document's paper from the page's settings, matches it to a paper of the
// current printer (or registers a form for it), and by PrintMode chooses
// the effective paper, orientation and print scale; the printer's device
// context then gives the page extent and the unprintable margins. The page
// view prepares one for its current page (on the printer's information
// context), a print job one for every page it prints (on the job's device
// context, reset through the control's device-mode cache).
//
// Without a current printer, a device context or the printer's device
// mode, the page keeps the document's own values: its paper, turned for a
// landscape page, a missing size taken from the page's form, else A4;
// margins 0; the document's scale.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/printing/dev_mode.h"

namespace platform::gdi {
class DeviceContext;
}
namespace platform::printing {
class InfoContext;
class PrintJob;
}  // namespace platform::printing

namespace fvcore {
class CPrinterPapers;
class CXPrinter;
}  // namespace fvcore

namespace fv {

class CFvViewCtrl;
class CPageSettings;
class FvFedObject;

// Whether a paper stored upright is turned for this orientation.
bool IsTurned(std::int32_t orientation);

class CPagePrintSetup {
public:
    // Works the page out for the current printer: on the job's device
    // context when `job` is given (the context is reset for the page), else
    // on an information context of the printer. `page_form` gives a missing
    // paper size. The settings' paper code becomes the effective one. False
    // when the document's own values were used.
    bool Prepare(CPageSettings* settings, CFvViewCtrl& control, const FvFedObject* page_form,
                 platform::printing::PrintJob* job = nullptr);

    // The document paper (form units; orientation 1 portrait, 2 landscape).
    std::string DocumentPaperName;
    std::int32_t DocumentPaperCode = 0;
    std::int32_t DocumentPaperWidth = 0;
    std::int32_t DocumentPaperLength = 0;
    std::int32_t DocumentOrientation = 1;
    std::int32_t DocumentPrintScale = 100;
    // The page as it prints.
    std::string PaperNameText;
    std::int32_t PaperCode = 0;
    std::int32_t PaperWidth = 0;
    std::int32_t PaperLength = 0;
    std::int32_t Orientation = 1;
    double PrintScale = 100;
    std::int32_t MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
    // The resolution the page prints at: the printer's device context's,
    // else that of the printing layer's jobs.
    int PrintDpiX = 0, PrintDpiY = 0;
    // The printer's device mode as this page sets it (none when the
    // document's values were used).
    std::optional<platform::printing::DevMode> DevMode;
    const CPageSettings* Settings = nullptr;

private:
    void CopyFromPageSettings(const CPageSettings* settings);
    void UseDocumentValues(const FvFedObject* page_form);
    // The document paper matched to the printer's papers and the device
    // mode set by PrintMode; the device context (the job's, else `info`'s)
    // is reset with it. False when the context cannot take it.
    bool ApplyPrintMode(fvcore::CXPrinter& printer, platform::printing::PrintJob* job,
                        platform::printing::InfoContext& info);
    void ResolvePaper(fvcore::CPrinterPapers& papers);
    void ReadDeviceMetrics(platform::gdi::DeviceContext& dc);
    void ComputeFitScale();

    CPageSettings* settings_ = nullptr;
    CFvViewCtrl* control_ = nullptr;
};

}  // namespace fv
