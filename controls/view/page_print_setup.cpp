/*
 * Works out how one page will print on the current printer. Prepare copies the document's paper
 * from the page settings. When a real printer and its device mode are available, ApplyPrintMode
 * matches that paper against the printer's papers through ResolvePaper, writes paper, orientation
 * and extra settings into a copy of the device mode according to PrintMode, and resets the job's
 * context or opens an information context with it. ReadDeviceMetrics and ComputeFitScale then take
 * the page extent, margins and scale from that context. Any failure or exception falls back to
 * UseDocumentValues, and the private steps rely on settings_, control_ and DevMode that Prepare
 * sets first.
 */
#include "controls/view/page_print_setup.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "controls/printers/cx_printer.h"
#include "controls/printers/dev_mode_cache.h"
#include "controls/printers/printer_papers.h"
#include "controls/printers/printers_client.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/view_strings.h"
#include "engine/base/engine_math.h"
#include "engine/document/records/page_settings.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_form_info.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/log/log.h"
#include "platform/printing/paper_table.h"
#include "platform/printing/print_job.h"

namespace fv {
namespace {

namespace gdi = platform::gdi;
namespace pp = platform::printing;

// One tenth of a millimetre in form units.
constexpr double kFormUnitsPerTenthMm = 5669.291338582677;
// A4 in form units is the last fallback for a page with no paper size anywhere.
constexpr std::int32_t kA4Width = 11905511;
constexpr std::int32_t kA4Length = 16837795;
// Form units per inch.
constexpr double kFormUnitsPerInch = 1440000.0;

// Rounds to the nearest unit: 10 tenths (1 mm) is 56692.9, which gives 56693.
std::int32_t TenthsToFormUnits(int tenths) { return RoundToLong(tenths * kFormUnitsPerTenthMm); }
// This is the inverse of TenthsToFormUnits, narrowed to std::int16_t: 56693 gives back 10.
std::int16_t FormUnitsToTenths(std::int32_t form_units) {
    return static_cast<std::int16_t>(RoundToLong(form_units / kFormUnitsPerTenthMm));
}

}  // namespace

// Papers are stored upright; a landscape page (orientation 2) turns them.
// Only 1 and 2 are orientations: a record or form without one (0) is read
// as upright rather than turned.
bool IsTurned(std::int32_t orientation) { return orientation == 2; }

bool CPagePrintSetup::Prepare(CPageSettings* settings, CFvViewCtrl& control, const FvFedObject* page_form,
                              pp::PrintJob* job) {
    // Copied first, so the fallback at the end always has the document's values even if the
    // printer path fails part way.
    CopyFromPageSettings(settings);
    settings_ = settings;
    control_ = &control;
    // Cleared so a setup that is reused for another page never carries the previous page's device
    // mode.
    DevMode.reset();
    fvcore::CXPrinter* printer = control.CurrentPrinter();
    fvcore::CPrintersClient* client = control.PrintersClient();
    // Missing settings, a missing printer or client, or a placeholder printer go straight to the
    // document's values.
    if (settings != nullptr && printer != nullptr && client != nullptr && !printer->IsPlaceholder()) {
        try {
            const std::string name = printer->PrinterName();
            client->LoadPrinterInfo(name);
            pp::InfoContext info;
            // With a job, the job's own context is used; an information context is created only
            // when there is no job.
            if (job == nullptr) client->CreatePrinterDC(name, info);
            const pp::DevMode* printer_mode = nullptr;
            client->GetPrinterDevMode(name, &printer_mode);
            // An information context that failed to open counts as unusable, the same as a missing
            // device mode.
            if (printer_mode != nullptr && (job != nullptr || info.IsOpen())) {
                // The printer's device mode is copied, so ApplyPrintMode edits this setup's copy
                // rather than the client's.
                DevMode = *printer_mode;
                if (ApplyPrintMode(*printer, job, info)) {
                    ReadDeviceMetrics(job != nullptr ? job->DC() : info.DC());
                    ComputeFitScale();
                    return true;
                }
            }
        } catch (const std::exception& e) {
            // The error is logged and not rethrown, so a printer fault still leaves the page laid
            // out on the document's values.
            platform::log::write("FvView", std::string("page set-up on the printer failed: ") + e.what());
        }
    }
    // Cleared again because ApplyPrintMode may have filled it before failing.
    DevMode.reset();
    UseDocumentValues(page_form);
    return false;
}

void CPagePrintSetup::CopyFromPageSettings(const CPageSettings* settings) {
    Settings = settings;
    if (settings == nullptr) {
        DocumentPaperName.clear();
        DocumentPaperCode = 0;
        DocumentPaperWidth = DocumentPaperLength = 0;
        DocumentOrientation = 1;
        DocumentPrintScale = 100;
        return;
    }
    DocumentPaperName = settings->PaperName;
    DocumentPaperCode = static_cast<std::int32_t>(settings->PaperSize);
    DocumentPaperWidth = TenthsToFormUnits(settings->PaperWidth);
    DocumentPaperLength = TenthsToFormUnits(settings->PaperLength);
    DocumentOrientation = static_cast<std::int32_t>(settings->Orientation);
    // A record without a scale prints at its natural size.
    DocumentPrintScale = settings->PrintScale > 0 ? settings->PrintScale : 100;
}

bool CPagePrintSetup::ApplyPrintMode(fvcore::CXPrinter& printer, pp::PrintJob* job, pp::InfoContext& info) {
    // Precondition: Prepare has already copied the printer's device mode into DevMode.
    pp::DevMode& dm = *DevMode;
    const std::string printer_name = printer.PrinterName();
    std::string port;
    control_->PrintersClient()->GetPrinterPort(printer_name, &port);
    // The papers as the printer object read them: a page asks the spooler
    // nothing unless a form is to be added. The page set-up registers a
    // form for a paper the printer lacks whatever the host's switch says.
    const std::optional<pp::PrinterInfo>& read = printer.DriverInfo();
    // Without the printer's driver information no information context can be opened, so the page
    // falls back to the document's values.
    if (!read) return false;
    const std::unique_ptr<fvcore::CPrinterPapers> papers = printer.Papers();
    papers->AutoForm = 1;
    // Replaces the Document* paper fields with the printer's matching paper before the mode
    // chooses between them and the driver's paper.
    ResolvePaper(*papers);

    const std::int32_t mode = control_->GetPrintMode();
    // These two modes print on the document's paper; every other mode takes the paper the driver
    // holds.
    const bool documents_paper = mode == folPrintDocumentSetting || mode == folPrintAllReflectSetting;
    PrintScale = DocumentPrintScale;
    if (documents_paper) {
        PaperNameText = DocumentPaperName;
        PaperCode = DocumentPaperCode;
        Orientation = DocumentOrientation;
    } else {
        PaperNameText = dm.form_name;
        PaperCode = dm.paper_size;
        // The just-fit mode puts the document's orientation on the driver's paper.
        Orientation = mode == folPrintJustFitToDriverSetting ? DocumentOrientation : dm.orientation;
        std::string own_name;
        // When the printer knows the driver's paper code, its own name for that paper replaces the
        // device mode's form name.
        if (papers->FindPaper(PaperCode, nullptr, nullptr, &own_name)) PaperNameText = own_name;
    }

    dm.paper_size = static_cast<std::int16_t>(PaperCode);
    dm.orientation = static_cast<std::int16_t>(Orientation);
    // A document paper neither matched nor registered prints on its own
    // size rather than on whatever user size the printer held last.
    if (documents_paper && PaperCode == pp::kPaperUser) {
        dm.paper_width = FormUnitsToTenths(DocumentPaperWidth);
        dm.paper_length = FormUnitsToTenths(DocumentPaperLength);
    }
    // The effective code is written back, so the page settings show the paper actually printed on.
    settings_->PaperSize = static_cast<std::uint32_t>(PaperCode);
    // Only this mode overrides the driver's copies, quality, colour, duplex, resolution, TrueType
    // option, collation and source with the document's values.
    if (mode == folPrintAllReflectSetting) {
        dm.copies = settings_->Copies;
        dm.print_quality = settings_->PrintQuality;
        dm.color = settings_->Color;
        dm.duplex = settings_->Duplex;
        dm.y_resolution = settings_->YResolution;
        dm.tt_option = settings_->TTOption;
        dm.collate = settings_->Collate;
        dm.default_source = settings_->DefaultSource;
    }
    // The print scale is applied when the page is drawn.
    dm.scale = 100;
    // A failed reset is only logged; the setup still counts as prepared and is measured on the
    // job's context as it stands.
    if (job != nullptr) {
        if (!control_->DevModeCache().ResetDC(*job, dm))
            platform::log::write("FvView", "the printer's page was not set for paper " + std::to_string(PaperCode));
        return true;
    }
    // Without a job, success depends on the information context opening with the edited mode.
    return info.Open(*read, dm);
}

// Tries four lookups in order: the stored code (checked against the stored size when there is
// one), the stored name with a matching size, any paper of that size, then a registered form. Each
// hit replaces the Document* paper fields. For example, a stored 2000×3000 checked against a
// printer paper of 2100×2970 fails the one-percent test on width and moves on to the name.
void CPagePrintSetup::ResolvePaper(fvcore::CPrinterPapers& papers) {
    const int code = static_cast<int>(settings_->PaperSize);
    const int width = settings_->PaperWidth;
    const int length = settings_->PaperLength;
    // A size counts only when both dimensions are stored; without one, a match on the code is
    // accepted on its own.
    const bool sized = width != 0 && length != 0;
    const auto accept = [&](int paper_code, std::string name, int paper_width, int paper_length) {
        DocumentPaperName = std::move(name);
        DocumentPaperCode = paper_code;
        DocumentPaperWidth = TenthsToFormUnits(paper_width);
        DocumentPaperLength = TenthsToFormUnits(paper_length);
    };
    int paper_width = 0, paper_length = 0, paper_code = 0;
    std::string paper_name;
    if (papers.FindPaper(code, &paper_width, &paper_length, &paper_name)) {
        if (!sized || (pp::WithinOnePercent(width, paper_width) && pp::WithinOnePercent(length, paper_length))) {
            accept(code, paper_name, paper_width, paper_length);
            return;
        }
    }
    if (!settings_->PaperName.empty() &&
        papers.FindPaperByName(settings_->PaperName, &paper_code, &paper_width, &paper_length) &&
        pp::WithinOnePercent(width, paper_width) && pp::WithinOnePercent(length, paper_length)) {
        accept(paper_code, settings_->PaperName, paper_width, paper_length);
        return;
    }
    if (papers.FindPaperBySize(width, length, &paper_code, &paper_name)) {
        // The document's exact size is kept rather than the printer's, since the match was made by
        // size.
        accept(paper_code, paper_name, width, length);
        return;
    }
    // Without a size no form can be registered, so only the name changes, to the error text; code
    // and size keep the settings' values.
    if (!sized) {
        DocumentPaperName = LoadViewString(kStrPaperRegistrationError);
        return;
    }
    // A return of 0 means the form was found or added, and its code, name and size are taken.
    if (papers.FindOrAddForm(&paper_code, &paper_name, &paper_width, &paper_length, width, length, true) == 0) {
        accept(paper_code, paper_name, paper_width, paper_length);
        return;
    }
    // Last resort: the user paper code with the document's own size, named by the error text.
    accept(pp::kPaperUser, LoadViewString(kStrPaperRegistrationError), width, length);
}

void CPagePrintSetup::ReadDeviceMetrics(gdi::DeviceContext& dc) {
    // Clamped to 1 so a context that reports no resolution cannot cause a division by zero.
    const int dpi_x = std::max(1, dc.GetDeviceCaps(gdi::LOGPIXELSX));
    const int dpi_y = std::max(1, dc.GetDeviceCaps(gdi::LOGPIXELSY));
    PrintDpiX = dpi_x;
    PrintDpiY = dpi_y;
    // Converts pixels to form units: at 600 dpi, 4960 pixels give 4960 × 1440000 / 600 = 11904000.
    const auto across = [&](int pixels) { return RoundToLong(pixels * kFormUnitsPerInch / dpi_x); };
    const auto down = [&](int pixels) { return RoundToLong(pixels * kFormUnitsPerInch / dpi_y); };
    const int physical_width = dc.GetDeviceCaps(gdi::PHYSICALWIDTH);
    const int physical_height = dc.GetDeviceCaps(gdi::PHYSICALHEIGHT);
    const int offset_x = dc.GetDeviceCaps(gdi::PHYSICALOFFSETX);
    const int offset_y = dc.GetDeviceCaps(gdi::PHYSICALOFFSETY);
    // Only the document mode keeps the document's paper extent, turned for landscape; other modes
    // take the printer's physical page.
    if (control_->GetPrintMode() == folPrintDocumentSetting) {
        const bool turned = IsTurned(DocumentOrientation);
        PaperWidth = turned ? DocumentPaperLength : DocumentPaperWidth;
        PaperLength = turned ? DocumentPaperWidth : DocumentPaperLength;
    } else {
        PaperWidth = across(physical_width);
        PaperLength = down(physical_height);
    }
    // The margins come from where the printable area sits: the right one is the physical width
    // minus the printable width minus the left offset. Each margin is clamped at 0.
    MarginLeft = std::max(0, across(offset_x));
    MarginTop = std::max(0, down(offset_y));
    MarginRight = std::max(0, across(physical_width - dc.GetDeviceCaps(gdi::HORZRES) - offset_x));
    MarginBottom = std::max(0, down(physical_height - offset_y - dc.GetDeviceCaps(gdi::VERTRES)));
}

// The page fitted to the printer's paper: the smaller of the two ratios,
// taken along the document's own orientation.
void CPagePrintSetup::ComputeFitScale() {
    const std::int32_t mode = control_->GetPrintMode();
    // Other modes keep the document scale that ApplyPrintMode already set.
    if (mode != folPrintFitToDriverSetting && mode != folPrintJustFitToDriverSetting) return;
    // A document without a paper size has nothing to fit against, so the scale is left unchanged.
    if (DocumentPaperWidth <= 0 || DocumentPaperLength <= 0) return;
    const bool upright = DocumentOrientation == 1;
    const double across = static_cast<double>(PaperWidth) / (upright ? DocumentPaperWidth : DocumentPaperLength);
    const double down = static_cast<double>(PaperLength) / (upright ? DocumentPaperLength : DocumentPaperWidth);
    // For example, paper of 1800×2900 against an upright document of 2000×3000 at scale 100 gives
    // min(0.9, 0.967) × 100 = 90.
    PrintScale = RoundToLong(std::min(across, down) * DocumentPrintScale);
}

void CPagePrintSetup::UseDocumentValues(const FvFedObject* page_form) {
    PaperNameText = DocumentPaperName;
    PaperCode = DocumentPaperCode;
    Orientation = DocumentOrientation;
    PrintScale = DocumentPrintScale;
    const bool turned = IsTurned(DocumentOrientation);
    PaperWidth = turned ? DocumentPaperLength : DocumentPaperWidth;
    PaperLength = turned ? DocumentPaperWidth : DocumentPaperLength;
    // The form fills only a dimension that is still zero, turned by the form's own orientation.
    const FvFormInfo* info = page_form ? page_form->FormInfo.get() : nullptr;
    if (info) {
        const bool form_turned = IsTurned(info->Orientation);
        if (PaperWidth == 0) PaperWidth = form_turned ? info->PaperLength : info->PaperWidth;
        if (PaperLength == 0) PaperLength = form_turned ? info->PaperWidth : info->PaperLength;
    }
    // Uses A4 in the page's orientation when neither the settings nor the form gave a size.
    if (PaperWidth == 0) PaperWidth = turned ? kA4Length : kA4Width;
    if (PaperLength == 0) PaperLength = turned ? kA4Width : kA4Length;
    MarginLeft = MarginTop = MarginRight = MarginBottom = 0;
    // No context was measured, so the printing layer's job resolution stands in for the printer's.
    PrintDpiX = PrintDpiY = pp::PrintJob::kDpi;
}

}  // namespace fv
