#include "controls/view/page_print_setup.h"

#include <utility>

#include "engine/base/engine_math.h"
#include "engine/document/records/page_settings.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_form_info.h"

namespace fv {
namespace {

// One tenth of a millimetre in form units.
constexpr double kFormUnitsPerTenthMm = 5669.291338582677;
constexpr std::int32_t kA4Width = 11905511;
constexpr std::int32_t kA4Length = 16837795;

}  // namespace

// Papers are stored upright; a landscape page (orientation 2) turns them.
// Only 1 and 2 are orientations: a record or form without one (0) is read
// as upright rather than turned.
bool IsTurned(std::int32_t orientation) { return orientation == 2; }

bool CPagePrintSetup::Prepare(const CPageSettings* settings, CFvViewCtrl&, const FvFedObject* page_form) {
    CopyFromPageSettings(settings);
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
    DocumentPaperWidth = RoundToLong(settings->PaperWidth * kFormUnitsPerTenthMm);
    DocumentPaperLength = RoundToLong(settings->PaperLength * kFormUnitsPerTenthMm);
    DocumentOrientation = static_cast<std::int32_t>(settings->Orientation);
    // A record without a scale prints at its natural size.
    DocumentPrintScale = settings->PrintScale > 0 ? settings->PrintScale : 100;
}

void CPagePrintSetup::UseDocumentValues(const FvFedObject* page_form) {
    PaperNameText = DocumentPaperName;
    PaperCode = DocumentPaperCode;
    Orientation = DocumentOrientation;
    PrintScale = DocumentPrintScale;
    const bool turned = IsTurned(DocumentOrientation);
    PaperWidth = turned ? DocumentPaperLength : DocumentPaperWidth;
    PaperLength = turned ? DocumentPaperWidth : DocumentPaperLength;
    const FvFormInfo* info = page_form ? page_form->FormInfo.get() : nullptr;
    if (info) {
        const bool form_turned = IsTurned(info->Orientation);
        if (PaperWidth == 0) PaperWidth = form_turned ? info->PaperLength : info->PaperWidth;
        if (PaperLength == 0) PaperLength = form_turned ? info->PaperWidth : info->PaperLength;
    }
    if (PaperWidth == 0) PaperWidth = turned ? kA4Length : kA4Width;
    if (PaperLength == 0) PaperLength = turned ? kA4Width : kA4Length;
    MarginLeft = MarginTop = MarginRight = MarginBottom = 0;
}

}  // namespace fv
