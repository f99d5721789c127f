/*
 * Implements the exported entry points over the thread's context. Each one checks the context and
 * the record, then runs the encoder. When the thread has not announced the current layout, the
 * record goes through a temporary current copy. Any exception is turned into -1 after the job is
 * cleared. Draw and GetBarSize always clear the job once its pattern has been painted or
 * discarded. The two macro entry points skip the layout conversion, and BuiltInPdfModule exposes
 * all nine entry points through one static table.
 */
#include "engine/barcode/pdf417/pdf417_entry_points.h"

#include <cstring>

#include "engine/barcode/pdf417/pdf417_context.h"
#include "engine/barcode/pdf417/pdf417_dummy.h"
#include "engine/barcode/pdf417/pdf417_encoder.h"
#include "engine/barcode/pdf417/pdf417_macro.h"
#include "engine/barcode/pdf417/pdf417_painter.h"
#include "engine/barcode/pdf417/pdf417_param.h"

namespace fv {
namespace {

constexpr int kNoContext = -8;

// Runs `operation` on the caller's record in the thread's layout: in place
// for the current layout, otherwise on a current copy of the older record
// that is copied back (on success only, unless `copy_back_always`).
template <class Operation>
int InThreadLayout(FvPdfParam* record, bool copy_back_always, Operation operation) {
    PdfThreadContext* context = CurrentPdfThreadContext();
    if (context == nullptr) return kNoContext;
    if (record == nullptr) return -1;
    try {
        if (context->LayoutIsCurrent) return operation(*context, *record);
        // Without FvPdfVersionCheck the pointer is read as an older-layout record; it is converted
        // into a local current record, and the operation works on that copy.
        auto* legacy = reinterpret_cast<FvPdfParamLegacy*>(record);
        FvPdfParam current;
        LegacyToCurrent(*legacy, current);
        const int result = operation(*context, current);
        // GetBarSize, Draw and MakeDummy copy back even on failure, so values written before the
        // failure still reach the caller. Initialize and Release always return 0, so they are
        // copied back too.
        if (copy_back_always || result == 0) CurrentToLegacy(current, *legacy);
        return result;
    } catch (...) {
        // After an exception such as a failed allocation, no half-written job is left behind.
        context->job.Clear();
        return -1;
    }
}

PdfPatternShape JobShape(const PdfJob& job) { return {job.text, job.modules, job.rows, job.rowChars}; }

int Draw(PdfThreadContext& context, FvPdfParam& r) {
    if (CheckPdfParam(r, false) != 0) return -1;
    // Sized on dummy data, the module size is the same whatever the data.
    const bool dummy_sized = r.ElementMode != 1 && r.DummyCalcSize != 0;
    std::int32_t width = 0, height = 0;
    if (dummy_sized) {
        // Every MakePdfDummy failure (-10, -11 or -1) is reported here as -1.
        if (MakePdfDummy(r, context.LayoutIsCurrent) != 0) return -1;
        if (EncodePdfDummy(context, r, false) != 0) return -3;
        // The element sizes found on the dummy data are saved, because the real encoding below may
        // overwrite them.
        width = r.ElementWidth;
        height = r.ElementHeight;
    }
    if (EncodePdfRecord(context, r) != 0) {
        context.job.Clear();
        return -3;
    }
    // Restoring the dummy sizes paints this symbol with the same module size as for any data;
    // SymbolWidth and SymbolHeight keep the real encoding's values.
    if (dummy_sized) {
        r.ElementWidth = width;
        r.ElementHeight = height;
    }
    // The pattern lives only in the job, so painting must come before the clear that follows.
    const int painted = PaintPdfPattern(r, JobShape(context.job));
    context.job.Clear();
    return painted == 0 ? 0 : -5;
}

int GetBarSize(PdfThreadContext& context, FvPdfParam& r) {
    if (CheckPdfParam(r, false) != 0) return -1;
    const int encoded = EncodePdfRecord(context, r);
    context.job.Clear();
    return encoded == 0 ? 0 : -3;
}

}  // namespace

int FvPdfInitialize(FvPdfParam* record) {
    return InThreadLayout(record, false, [](PdfThreadContext&, FvPdfParam& r) {
        SetPdfParamDefaults(r);
        return 0;
    });
}

int FvPdfGetBarSize(FvPdfParam* record) { return InThreadLayout(record, true, GetBarSize); }

int FvPdfDraw(FvPdfParam* record) { return InThreadLayout(record, true, Draw); }

int FvPdfMakeDummy(FvPdfParam* record) {
    return InThreadLayout(record, true, [](PdfThreadContext& context, FvPdfParam& r) {
        return MakePdfDummy(r, context.LayoutIsCurrent);
    });
}

int FvPdfRelease(FvPdfParam* record) {
    return InThreadLayout(record, false, [](PdfThreadContext& context, FvPdfParam& r) {
        FreePdfDummy(r);
        // MacroPattern is freed only for records in the current layout.
        if (context.LayoutIsCurrent) FreePdfMacroPattern(r);
        return 0;
    });
}

int FvPdfCheckParameter(int code, int value) { return CheckPdfPropertyValue(code, value); }

int FvPdfMacroEncode(FvPdfParam* first) {
    PdfThreadContext* context = CurrentPdfThreadContext();
    if (context == nullptr) return kNoContext;
    if (first == nullptr) return -1;
    try {
        // The macro entry points read the record in the current layout whatever the thread
        // announced.
        return EncodePdfMacroSet(*context, *first);
    } catch (...) {
        context->job.Clear();
        return -1;
    }
}

int FvPdfMacroDraw(FvPdfParam* record) {
    if (CurrentPdfThreadContext() == nullptr) return kNoContext;
    if (record == nullptr || record->Dc == nullptr) return -1;
    // A record with a sink but no MacroPattern succeeds without painting anything.
    if (record->MacroPattern == nullptr) return 0;
    try {
        const PdfPatternShape shape{record->MacroPattern, record->MacroModules, record->MacroRows,
                                    record->MacroRowChars};
        return PaintPdfPattern(*record, shape);
    } catch (...) {
        return -1;
    }
}

int FvPdfVersionCheck() {
    PdfThreadContext* context = CurrentPdfThreadContext();
    if (context == nullptr) return kNoContext;
    // Nothing here resets the flag, so every later call on this thread reads records in the
    // current layout.
    context->LayoutIsCurrent = true;
    return 1;
}

const PdfModuleEntries& BuiltInPdfModule() {
    // Aggregate initialization binds by position, so this order must match the field order of
    // PdfModuleEntries.
    static const PdfModuleEntries entries = {
        FvPdfInitialize,     FvPdfRelease,     FvPdfDraw,      FvPdfGetBarSize,   FvPdfMakeDummy,
        FvPdfCheckParameter, FvPdfMacroEncode, FvPdfMacroDraw, FvPdfVersionCheck,
    };
    return entries;
}

}  // namespace fv
