/*
 * Binds the PDF417 module's entry points through one process-wide binding and moves each
 * FvPdf417's settings into and out of the module's PdfParamBlock. Every object carries a
 * ModuleWork that the module calls rely on: its Block, an Initialized flag, the cp932 texts the
 * block points at, and, for a macro parent, the child block pointers and child data buffers. A
 * block is initialised before it is filled and released before it is initialised again, and the
 * flag records which state it is in. CheckMacroData runs the whole macro path: fill the parent,
 * prepare the children, encode, then release everything.
 */
#include "engine/model/symbols/barcode_modules_pdf.h"

#include <iterator>

#include "engine/barcode/barcode_modules_loader.h"
#include "engine/barcode/pdf417/pdf417_entry_points.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_qr_set.h"
#include "platform/system/file_version_info.h"
#include "platform/text/cp932.h"

namespace fv {
namespace {

// The enumerators are positions into kPdfEntryNames and into the entries array in MarkLoaded, so
// all three must list the entries in the same order.
enum PdfEntry : std::size_t {
    kEntryInitialize,
    kEntryRelease,
    kEntryDraw,
    kEntryGetBarSize,
    kEntryMakeDummy,
    kEntryCheckParameter,
    kEntryMacroEncode,
    kEntryMacroDraw,
    kEntryVersionCheck,
};
// The static_assert in MarkLoaded compares only the counts, so a reordering here is not caught
// there.
const char* const kPdfEntryNames[] = {"FvPdfInitialize",  "FvPdfRelease",   "FvPdfDraw",
                                      "FvPdfGetBarSize",  "FvPdfMakeDummy", "FvPdfCheckParameter",
                                      "FvPdfMacroEncode", "FvPdfMacroDraw", "FvPdfVersionCheck"};

// This is a function-local static, so it is built on first use and shared by every CFvBarPdfModule
// and every thread, and C++ makes that first construction thread-safe.
CBarcodeModuleBinding& Binding() {
    static CBarcodeModuleBinding binding("libFvBarPdf.so", kPdfEntryNames, std::size(kPdfEntryNames));
    return binding;
}

// Callers in this file treat a null result as an unavailable entry and never call through it.
template <class Proc>
Proc Entry(PdfEntry entry) {
    return reinterpret_cast<Proc>(Binding().GetEntry(entry));
}

// For example, Draw with no module bound returns kPdfModuleMissing (-1003) and leaves the block
// untouched.
int CallBlockEntry(PdfEntry entry, PdfParamBlock* block) {
    const auto proc = Entry<FvPdfBlockProc>(entry);
    return proc != nullptr ? proc(block) : CFvBarPdfModule::kPdfModuleMissing;
}

// A text for the module: code page 932, kept alive by `keep`.
const char* ModuleText(std::string& keep, const std::string& utf8) {
    // The returned pointer lives only as long as `keep` is neither reassigned nor destroyed, which
    // is why every text gets its own ModuleWork string. Characters with no cp932 form are
    // substituted rather than failing the conversion.
    keep = platform::text::to_cp932(utf8, platform::text::Unencodable::Substitute);
    return keep.c_str();
}

// A null text from the module becomes an empty string.
std::string TextFromModule(const char* text) {
    return text != nullptr ? platform::text::from_cp932(text) : std::string();
}

// The module counts rotation in steps of 256: Quarter maps to 768, UpsideDown to 512 and
// ThreeQuarter to 256. Any other direction, Upright included, maps to 0.
std::int32_t RotationOf(std::int32_t direction) {
    switch (direction) {
    case kDirectionQuarter: return 768;
    case kDirectionUpsideDown: return 512;
    case kDirectionThreeQuarter: return 256;
    default: return 0;
    }
}

// This reverses RotationOf for the four values it produces, and any other rotation reads back as
// Upright.
std::int32_t DirectionOf(std::int32_t rotation) {
    switch (rotation) {
    case 256: return kDirectionThreeQuarter;
    case 512: return kDirectionUpsideDown;
    case 768: return kDirectionQuarter;
    default: return kDirectionUpright;
    }
}

void SetBlockData(PdfParamBlock& block, const CByteBuffer& data) {
    block.Data = data.GetData();
    // The block points into the buffer's own storage, so the buffer must outlive the module's use
    // of the block. The length is the view size narrowed to int32.
    block.DataLength = static_cast<std::int32_t>(data.View().size());
}

// The children a macro symbol names, in order; false when one is missing.
bool FindChildren(const FvMacroPdf& parent, const FvFedObject& form, std::vector<FvPdf417*>& children) {
    // The search stops at the first missing name or self-reference, and `children` then holds the
    // matches found before it. Callers that ignore the result therefore work on that prefix.
    children.clear();
    for (const std::string& name : parent.ChildList) {
        auto* child = dynamic_cast<FvPdf417*>(FindObjectByName(name, form));
        if (child == nullptr || child == &parent) return false;
        children.push_back(child);
    }
    return true;
}

}  // namespace

// If the module is loaded after the call, this returns the version check's answer, or 0 when that
// entry is absent. If it is not loaded, it returns 1 when Load reported kLoadFailed and 0
// otherwise.
int CFvBarPdfModule::Load() {
    const CBarcodeModuleBinding::State before = Binding().Load();
    if (Binding().IsLoaded()) {
        const auto check = Entry<FvPdfVersionCheckProc>(kEntryVersionCheck);
        return check != nullptr ? check() : 0;
    }
    return before == CBarcodeModuleBinding::kLoadFailed ? 1 : 0;
}

// Each pointer here must sit at the index of its name in kPdfEntryNames.
int CFvBarPdfModule::MarkLoaded() {
    const PdfModuleEntries& e = BuiltInPdfModule();
    // In the order of kPdfEntryNames.
    const void* const entries[] = {
        reinterpret_cast<const void*>(e.Initialize),   reinterpret_cast<const void*>(e.Release),
        reinterpret_cast<const void*>(e.Draw),         reinterpret_cast<const void*>(e.GetBarSize),
        reinterpret_cast<const void*>(e.MakeDummy),    reinterpret_cast<const void*>(e.CheckParameter),
        reinterpret_cast<const void*>(e.MacroEncode),  reinterpret_cast<const void*>(e.MacroDraw),
        reinterpret_cast<const void*>(e.VersionCheck),
    };
    static_assert(std::size(entries) == std::size(kPdfEntryNames));
    Binding().BindBuiltIn(entries);
    const auto check = Entry<FvPdfVersionCheckProc>(kEntryVersionCheck);
    return check != nullptr ? check() : 0;
}

void CFvBarPdfModule::Unload() { Binding().Unload(); }

bool CFvBarPdfModule::IsLoaded() { return Binding().IsLoaded(); }

void* CFvBarPdfModule::GetModuleHandle() { return Binding().GetHandle(); }

// Each of these five pass-throughs answers kPdfModuleMissing when its entry is not bound.
int CFvBarPdfModule::Initialize(PdfParamBlock* block) const { return CallBlockEntry(kEntryInitialize, block); }
int CFvBarPdfModule::Release(PdfParamBlock* block) const { return CallBlockEntry(kEntryRelease, block); }
int CFvBarPdfModule::Draw(PdfParamBlock* block) const { return CallBlockEntry(kEntryDraw, block); }
int CFvBarPdfModule::MacroEncode(PdfParamBlock* parent) const { return CallBlockEntry(kEntryMacroEncode, parent); }
int CFvBarPdfModule::MacroDraw(PdfParamBlock* parent) const { return CallBlockEntry(kEntryMacroDraw, parent); }

// With no entry this answers 0, which callers read as "not valid" for every value.
int CFvBarPdfModule::CheckParameter(int code, int value) const {
    const auto proc = Entry<FvPdfCheckParameterProc>(kEntryCheckParameter);
    return proc != nullptr ? proc(code, value) : 0;
}

// Text fields point into pdf.ModuleWork, and Data points into pdf.Data. Neither may change while
// the module holds the block.
void CFvBarPdfModule::FillParamBlock(PdfParamBlock& block, FvPdf417& pdf) const {
    CPdfModuleWork& work = pdf.ModuleWork;
    block.Color = pdf.BarcodeColor;
    block.Left = pdf.StartX;
    block.Top = pdf.StartY;
    block.Width = pdf.Width;
    block.Height = pdf.Height;
    SetBlockData(block, pdf.Data);
    block.DummyPattern = pdf.DummyInput;
    block.DummyKind = pdf.DummyDataType;
    block.DummyLength = pdf.DummyLength;
    block.DummyText = ModuleText(work.DummyText, pdf.DummyData);
    block.DummyCalcSize = pdf.DummyCalcSize;
    block.FixedModule = pdf.FixedModule;
    block.ModuleRows = pdf.ModuleRows;
    block.ModuleColumns = pdf.ModuleColumns;
    block.ModuleAspect = pdf.Reserved;
    block.AdjustType = pdf.AdjustType;
    // The module counts element modes from 1, so FixedElement 0 becomes 1. StoreParamBlock
    // subtracts the 1 again.
    block.ElementMode = pdf.FixedElement + 1;
    block.ElementWidth = pdf.ElementWidth;
    block.ElementHeight = pdf.ElementHeight;
    block.AspectWidth = pdf.AspectWidth;
    block.AspectHeight = pdf.AspectHeight;
    block.CorrectWidth = pdf.CorrectWidth;
    block.CorrectHeight = pdf.CorrectHeight;
    block.EccSelect = pdf.EccSelect;
    block.EccLevel = pdf.EccLevel;
    block.EccPercent = pdf.EccPercent;
    block.Flip = pdf.Flip;
    block.Rotation = RotationOf(pdf.Direction);
    block.Invert = pdf.Invert;
    block.Truncate = pdf.Truncate;
    block.Macro = pdf.IsMacroPdf() ? 1 : 0;
    block.AutoRows = pdf.AutoRows;
    block.AutoColumns = pdf.AutoCols;
    block.RatioWidth = pdf.RatioWidth;
    block.RatioHeight = pdf.RatioHeight;
    // The static_cast below relies on IsMacroPdf being true only for FvMacroPdf objects.
    if (!pdf.IsMacroPdf()) return;
    const auto& macro = static_cast<const FvMacroPdf&>(pdf);
    block.BlockCount = macro.BlockCount;
    block.TimestampValue = macro.TimeStampValue;
    block.Timestamp = macro.Timestamp;
    block.SenderID = ModuleText(work.SenderID, macro.SenderID);
    block.AddressID = ModuleText(work.AddressID, macro.AddressID);
    block.FileSize = macro.FileSize;
    block.Checksum = macro.Checksum;
    block.FileID = ModuleText(work.FileID, macro.FileID);
    block.FileName = ModuleText(work.FileName, macro.FileName);
    block.ChildCount = static_cast<std::int32_t>(macro.ChildList.size());
    block.MacroModules = 0;
    block.MacroRows = 0;
    // The flag is inverted: DataDivide 0 (automatic) sends DivideAuto 1.
    block.DivideAuto = macro.DataDivide == 0 ? 1 : 0;
}

void CFvBarPdfModule::FillDrawBlock(PdfParamBlock& block, void* dc, int scale_percent, Size resolution) const {
    block.Dc = dc;
    block.DpiX = resolution.cx;
    block.DpiY = resolution.cy;
    block.Scale = scale_percent;
}

// TimestampValue, ChildCount, MacroModules and MacroRows are not copied back, and Data becomes a
// buffer of DataLength bytes. For example, DataLength 5 gives a 5-byte buffer, and 0 or below
// gives an empty one.
void CFvBarPdfModule::StoreParamBlock(FvPdf417& pdf, const PdfParamBlock& block) {
    pdf.BarcodeColor = block.Color;
    pdf.StartX = block.Left;
    pdf.StartY = block.Top;
    pdf.Width = block.Width;
    pdf.Height = block.Height;
    pdf.Data =
        block.DataLength > 0 ? CByteBuffer(nullptr, static_cast<std::uint32_t>(block.DataLength)) : CByteBuffer();
    pdf.DummyInput = block.DummyPattern;
    pdf.DummyDataType = block.DummyKind;
    pdf.DummyLength = block.DummyLength;
    pdf.DummyData = TextFromModule(block.DummyText);
    pdf.DummyCalcSize = block.DummyCalcSize;
    pdf.FixedModule = block.FixedModule;
    pdf.ModuleRows = block.ModuleRows;
    pdf.ModuleColumns = block.ModuleColumns;
    pdf.Reserved = block.ModuleAspect;
    pdf.AdjustType = block.AdjustType;
    pdf.FixedElement = block.ElementMode - 1;
    pdf.ElementWidth = block.ElementWidth;
    pdf.ElementHeight = block.ElementHeight;
    pdf.AspectWidth = block.AspectWidth;
    pdf.AspectHeight = block.AspectHeight;
    pdf.CorrectWidth = block.CorrectWidth;
    pdf.CorrectHeight = block.CorrectHeight;
    pdf.EccSelect = block.EccSelect;
    pdf.EccLevel = block.EccLevel;
    pdf.EccPercent = block.EccPercent;
    pdf.Flip = block.Flip;
    pdf.Direction = DirectionOf(block.Rotation);
    pdf.Invert = block.Invert;
    pdf.Truncate = block.Truncate;
    pdf.AutoRows = block.AutoRows;
    pdf.AutoCols = block.AutoColumns;
    pdf.RatioWidth = block.RatioWidth;
    pdf.RatioHeight = block.RatioHeight;
    if (!pdf.IsMacroPdf()) return;
    auto& macro = static_cast<FvMacroPdf&>(pdf);
    macro.BlockCount = block.BlockCount;
    macro.Timestamp = block.Timestamp;
    macro.SenderID = TextFromModule(block.SenderID);
    macro.AddressID = TextFromModule(block.AddressID);
    macro.FileSize = block.FileSize;
    macro.Checksum = block.Checksum;
    macro.FileID = TextFromModule(block.FileID);
    macro.FileName = TextFromModule(block.FileName);
    // A non-zero DivideAuto means automatic, which is DataDivide 0.
    macro.DataDivide = block.DivideAuto != 0 ? 0 : 1;
}

// The Initialized flag describes only the object's own ModuleWork.Block. Any other block passed in
// is initialised without being tracked.
bool CFvBarPdfModule::FillBlockWithData(FvPdf417& pdf, PdfParamBlock& block, CByteBuffer& buffer) const {
    // A symbol's block may still hold what a group's encoding made in it (a
    // symbol a group names as its member while naming no group itself is
    // drawn on its own as well): handed back before the block starts anew.
    if (&block == &pdf.ModuleWork.Block && pdf.ModuleWork.Initialized) Release(&block);
    // The answer of Initialize is not checked.
    Initialize(&block);
    if (&block == &pdf.ModuleWork.Block) pdf.ModuleWork.Initialized = true;
    FillParamBlock(block, pdf);
    if (pdf.DataType == kPdfDataFile) {
        // The block then points into `buffer`, so the caller's buffer must outlive the block's
        // use.
        if (!pdf.ReadDataFile(buffer)) return false;
        SetBlockData(block, buffer);
        return true;
    }
    return pdf.Data.GetData() != nullptr;
}

// ChildData is sized once, before any block points into it, so no later growth can move the
// buffers that child blocks reference.
bool CFvBarPdfModule::PrepareMacroChildren(FvMacroPdf& parent, const FvFedObject& form, void* dc,
                                           int scale_percent) const {
    std::vector<FvPdf417*> children;
    if (!FindChildren(parent, form, children)) return false;
    CPdfModuleWork& work = parent.ModuleWork;
    work.Children.clear();
    work.ChildData.assign(children.size(), CByteBuffer());
    const bool automatic = parent.DataDivide == 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        FvPdf417& child = *children[i];
        PdfParamBlock& block = child.ModuleWork.Block;
        // The short-circuit means automatic division never calls FillBlockWithData. In manual
        // mode, a child whose data fail falls through to an empty-data block. A block that
        // FillBlockWithData already initialised is not initialised a second time, because its flag
        // is set.
        if (automatic || !FillBlockWithData(child, block, work.ChildData[i])) {
            // The module cuts the parent's data (or the child has none of its own).
            if (!child.ModuleWork.Initialized) {
                Initialize(&block);
                child.ModuleWork.Initialized = true;
            }
            FillParamBlock(block, child);
            SetBlockData(block, CByteBuffer());
        }
        if (dc != nullptr) {
            // A child without a layer is drawn as at 600 by 600 dpi.
            const Size resolution =
                child.Layer != nullptr ? Size{child.Layer->PrintDpiX, child.Layer->PrintDpiY} : Size{600, 600};
            FillDrawBlock(block, dc, scale_percent, resolution);
        }
        work.Children.push_back(&block);
    }
    // Children points into work.Children and stays valid until FreeMacroChildren clears that
    // vector and nulls this pointer.
    work.Block.Children = work.Children.empty() ? nullptr : work.Children.data();
    work.Block.ChildCount = static_cast<std::int32_t>(work.Children.size());
    return true;
}

void CFvBarPdfModule::InitChildBlocks(FvMacroPdf& parent, const FvFedObject& form) const {
    std::vector<FvPdf417*> children;
    // The result is ignored, so only the children found before a missing name are initialised.
    FindChildren(parent, form, children);
    for (FvPdf417* child : children) {
        Initialize(&child->ModuleWork.Block);
        child->ModuleWork.Initialized = true;
        FillParamBlock(child->ModuleWork.Block, *child);
    }
}

// Only blocks flagged Initialized are released. The parent's own block is left alone, because
// CheckMacroData releases that one itself.
void CFvBarPdfModule::FreeMacroChildren(FvMacroPdf& parent, const FvFedObject& form) const {
    std::vector<FvPdf417*> children;
    FindChildren(parent, form, children);
    for (FvPdf417* child : children) {
        if (!child->ModuleWork.Initialized) continue;
        Release(&child->ModuleWork.Block);
        child->ModuleWork.Initialized = false;
    }
    CPdfModuleWork& work = parent.ModuleWork;
    work.Children.clear();
    work.ChildData.clear();
    work.Block.Children = nullptr;
}

// Each check stamps the current time and clears Encoded first. Data count as accepted only when
// the parent fills, every child is found, and MacroEncode answers 0. Whatever the outcome, the
// parent's block and the children's blocks are released before returning, so no block stays
// initialised.
bool CFvBarPdfModule::CheckMacroData(FvMacroPdf& parent, const FvFedObject& form, CByteBuffer& buffer) const {
    parent.TimeStampValue = TimeFromSystemTime(nullptr);
    parent.Encoded = false;
    PdfParamBlock& block = parent.ModuleWork.Block;
    bool accepted = false;
    // Children are prepared with no device context at 100%, since only encoding, not drawing,
    // happens here.
    if (FillBlockWithData(parent, block, buffer) && PrepareMacroChildren(parent, form, nullptr, 100))
        accepted = MacroEncode(&block) == 0;
    if (parent.ModuleWork.Initialized) {
        Release(&block);
        parent.ModuleWork.Initialized = false;
    }
    FreeMacroChildren(parent, form);
    return accepted;
}

std::string CFvBarPdfModule::GetModuleVersion() const {
    return CFileVersionInfo::GetModuleValue(GetModuleHandle(), "FileVersion");
}

}  // namespace fv
