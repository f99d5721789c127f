#include "engine/model/symbols/barcode_modules_qr.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/barcode/barcode_modules_dummy_data.h"
#include "engine/barcode/barcode_modules_loader.h"
#include "engine/barcode/qr/qr_encoder.h"
#include "engine/barcode/qr/qr_entry_points.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/model/symbols/fv_qr_pdf_data.h"
#include "engine/model/symbols/fv_qr_set.h"
#include "platform/text/cp932.h"

namespace fv {
namespace {

enum QREntry : std::size_t {
    kEntryDraw,
    kEntryCheckData,
    kEntryDummyCalcSize,
    kEntryDefaultStruct,
    kEntryCheckParameter
};
const char* const kQREntryNames[] = {"FvQRDraw", "FvQRCheckData", "FvQRDummyCalcSize", "FvQRDefaultStruct",
                                     "FvQRCheckParameter"};

CBarcodeModuleBinding& Binding() {
    static CBarcodeModuleBinding binding("libFvBarQR.so", kQREntryNames, std::size(kQREntryNames));
    return binding;
}

template <class Proc>
Proc Entry(QREntry entry) {
    return reinterpret_cast<Proc>(Binding().GetEntry(entry));
}

const std::uint8_t* BytesOf(const CByteBuffer& buffer) { return buffer.GetData(); }
std::int32_t LengthOf(const CByteBuffer& buffer) { return static_cast<std::int32_t>(buffer.View().size()); }

// How many bytes of a divided set's data one symbol takes.
std::size_t CapacityOf(const FvQR& qr) {
    if (qr.DummyInput != 0) return qr.DummyLength > 0 ? static_cast<std::size_t>(qr.DummyLength) : 0;
    return platform::text::cp932_width(qr.DummyData);
}

// The data a symbol encodes by itself: its bytes, or the contents of the
// file they name (none when that cannot be read).
CByteBuffer OwnDataOf(const FvQR& qr) {
    if (qr.DataType != kQRDataFile) return qr.Data;
    CByteBuffer contents;
    return qr.ReadDataFile(contents) ? contents : CByteBuffer();
}

// The children a parent names, in list order; missing names (or names of
// other kinds of object) are left out.
std::vector<FvQR*> ChildrenOf(const FvQR& parent, const FvFedObject& form, bool* all_found = nullptr) {
    std::vector<FvQR*> children;
    if (all_found != nullptr) *all_found = true;
    for (const std::string& name : parent.ChildList) {
        auto* child = dynamic_cast<FvQR*>(FindObjectByName(name, form));
        if (child != nullptr && child != &parent)
            children.push_back(child);
        else if (all_found != nullptr)
            *all_found = false;
    }
    return children;
}

// Consecutive pieces of `data`, one per symbol (the parent first), each at
// most the symbol's capacity; when the parent's piece is empty, every piece is.
std::vector<CByteBuffer> CutIntoPieces(const CByteBuffer& data, const std::vector<const FvQR*>& symbols,
                                       std::size_t& used) {
    const std::string_view bytes = data.View();
    std::vector<CByteBuffer> pieces;
    used = 0;
    for (const FvQR* symbol : symbols) {
        const bool parent_has_piece = pieces.empty() || pieces.front().GetSize() > 0;
        const std::size_t take = parent_has_piece ? std::min(CapacityOf(*symbol), bytes.size() - used) : 0;
        pieces.push_back(take == 0 ? CByteBuffer() : CByteBuffer(bytes.substr(used, take)));
        used += take;
    }
    return pieces;
}

// Symbols with a piece are parts 1 … n of n; the others are not drawn.
// Readers join the parts of one set by their parity byte, so every part
// carries the parity of the whole message, not of its own piece.
void NumberParts(const std::vector<FvQR*>& symbols) {
    const auto n = static_cast<std::int32_t>(
        std::count_if(symbols.begin(), symbols.end(), [](const FvQR* s) { return s->DrawData.GetSize() > 0; }));
    std::uint8_t parity = 0;
    for (const FvQR* symbol : symbols)
        for (const char byte : symbol->DrawData.View()) parity ^= static_cast<std::uint8_t>(byte);
    std::int32_t next = 0;
    for (FvQR* symbol : symbols) {
        const bool has_piece = symbol->DrawData.GetSize() > 0;
        symbol->DivideIndex = has_piece ? ++next : 0;
        symbol->DivideTotal = has_piece ? n : 0;
        symbol->DivideParity = has_piece ? parity : 0;
    }
}

}  // namespace

int CFvBarQRModule::Load() {
    switch (Binding().Load()) {
    case CBarcodeModuleBinding::kLoaded: return 0;
    case CBarcodeModuleBinding::kLoadFailed: return 1;
    default: return Binding().IsLoaded() ? Binding().GetRefCount() : 0;
    }
}

void CFvBarQRModule::MarkLoaded() {
    const QRModuleEntries& built_in = BuiltInQRModule();
    // In the order of kQREntryNames.
    const void* const entries[] = {
        reinterpret_cast<const void*>(built_in.draw), reinterpret_cast<const void*>(built_in.check_data),
        reinterpret_cast<const void*>(built_in.dummy_calc_size), reinterpret_cast<const void*>(built_in.default_struct),
        reinterpret_cast<const void*>(built_in.check_parameter)};
    static_assert(std::size(entries) == std::size(kQREntryNames));
    Binding().BindBuiltIn(entries);
}

void CFvBarQRModule::Unload() { Binding().Unload(); }

bool CFvBarQRModule::IsLoaded() { return Binding().IsLoaded(); }

void* CFvBarQRModule::GetModuleHandle() { return Binding().GetHandle(); }

int CFvBarQRModule::DefaultStruct(QRParamBlock* param, QRDrawBlock* draw) const {
    const auto proc = Entry<FvQRDefaultStructProc>(kEntryDefaultStruct);
    return proc != nullptr ? proc(param, draw) : kQRModuleMissing;
}

int CFvBarQRModule::CheckData(QRParamBlock* param) const {
    const auto proc = Entry<FvQRCheckDataProc>(kEntryCheckData);
    return proc != nullptr ? proc(param) : kQRModuleMissing;
}

int CFvBarQRModule::DummyCalcSize(QRParamBlock* param, QRDrawBlock* draw) const {
    const auto proc = Entry<FvQRDummyCalcSizeProc>(kEntryDummyCalcSize);
    return proc != nullptr ? proc(param, draw) : kQRModuleMissing;
}

int CFvBarQRModule::CheckParameter(int code, int value) const {
    const auto proc = Entry<FvQRCheckParameterProc>(kEntryCheckParameter);
    return proc != nullptr ? proc(code, value) : 0;
}

void CFvBarQRModule::FillParamBlock(QRParamBlock& param, const FvQR& qr) {
    param = QRParamBlock{};
    param.Model = qr.Model;
    param.EccLevel = qr.EccLevel;
    param.Mask = qr.Mask;
    param.Version = qr.Version;
    param.StructuredAppend = qr.DivideTotal > 0 ? 1 : 0;
    param.PartNumber = qr.DivideIndex;
    param.PartCount = qr.DivideTotal;
    if (qr.DivideTotal > 0) param.SetParity = kQRSetParityGiven | qr.DivideParity;
    param.DataLength = LengthOf(qr.DrawData);
    param.Data = BytesOf(qr.DrawData);
}

void CFvBarQRModule::FillDrawBlock(QRDrawBlock& draw, const FvQR& qr, void* dc, int dpi_x, int dpi_y,
                                   int scale_percent) {
    draw = QRDrawBlock{};
    draw.Dc = dc;
    draw.DpiX = dpi_x;
    draw.DpiY = dpi_y;
    draw.Scale = scale_percent;
    draw.Color = qr.FillColor;
    draw.X = qr.StartX;
    draw.Y = qr.StartY;
    draw.Width = qr.Width;
    draw.Height = qr.Height;
    draw.CellMode = qr.FixedCell;
    draw.CellWidth = qr.CellWidth;
    draw.CellHeight = qr.CellHeight;
    draw.CorrectWidth = qr.CorrectWidth;
    draw.CorrectHeight = qr.CorrectHeight;
    draw.ResolutionMode = qr.AdjustType;
    draw.Direction = qr.Direction;
}

void CFvBarQRModule::StoreParamBlocks(FvQR& qr, const QRParamBlock& param, const QRDrawBlock& draw) {
    qr.Model = param.Model;
    qr.EccLevel = param.EccLevel;
    qr.Mask = param.Mask;
    qr.Version = param.Version;
    qr.DivideIndex = param.PartNumber;
    qr.DivideTotal = param.PartCount;
    qr.FillColor = draw.Color;
    qr.FixedCell = draw.CellMode;
    qr.CellWidth = draw.CellWidth;
    qr.CellHeight = draw.CellHeight;
    qr.CorrectWidth = draw.CorrectWidth;
    qr.CorrectHeight = draw.CorrectHeight;
    qr.AdjustType = draw.ResolutionMode;
    qr.Direction = draw.Direction;
}

int CFvBarQRModule::Draw(FvQR& qr, void* dc, int dpi_x, int dpi_y, int scale_percent) const {
    QRParamBlock param;
    QRDrawBlock draw;
    FillParamBlock(param, qr);
    FillDrawBlock(draw, qr, dc, dpi_x, dpi_y, scale_percent);
    if (qr.FixedCell != 1 && qr.DummyCalcSize != 0) {
        // The cells are sized on the dummy data, so that the symbol keeps
        // its size whatever it carries.
        CQRDummyData generated;
        std::string text;
        if (qr.DummyInput != 0) {
            // No symbol takes more than kQRMaxDataLength bytes: dummy data a
            // byte longer is refused as too long, as any longer would be,
            // without making the gigabytes a damaged form's length asks for.
            generated.Generate(qr.DummyDataType, std::min(qr.DummyLength, kQRMaxDataLength + 1));
            param.Data = generated.GetData();
            param.DataLength = generated.GetLength();
        } else {
            text = platform::text::to_cp932(qr.DummyData, platform::text::Unencodable::Substitute);
            param.Data = reinterpret_cast<const std::uint8_t*>(text.data());
            param.DataLength = static_cast<std::int32_t>(text.size());
        }
        const int sized = DummyCalcSize(&param, &draw);
        if (sized != 0) return sized;
    }
    param.DataLength = LengthOf(qr.DrawData);
    param.Data = BytesOf(qr.DrawData);
    const auto proc = Entry<FvQRDrawProc>(kEntryDraw);
    if (proc == nullptr) return kQRModuleMissing;
    // The built-in encoder paints through the QRModuleSink and nothing else,
    // so what it painted can be painted again; a loaded module's device and
    // painting are its own.
    if (proc == BuiltInQRModule().draw) return qr.PaintRecord.Draw(proc, param, draw);
    return proc(&param, &draw);
}

void CFvBarQRModule::DivideDataAuto(FvQR& parent, const FvFedObject& form) const {
    std::vector<FvQR*> symbols{&parent};
    for (FvQR* child : ChildrenOf(parent, form)) symbols.push_back(child);
    std::size_t used = 0;
    std::vector<CByteBuffer> pieces = CutIntoPieces(OwnDataOf(parent), {symbols.begin(), symbols.end()}, used);
    for (std::size_t i = 0; i < symbols.size(); ++i) symbols[i]->DrawData = std::move(pieces[i]);
    NumberParts(symbols);
}

void CFvBarQRModule::DivideDataOneByOne(FvQR& parent, const FvFedObject& form) const {
    std::vector<FvQR*> symbols{&parent};
    for (FvQR* child : ChildrenOf(parent, form)) symbols.push_back(child);
    parent.DrawData = OwnDataOf(parent);
    // Without the parent's data nothing of the set is drawn.
    const bool parent_has_data = parent.DrawData.GetSize() > 0;
    for (std::size_t i = 1; i < symbols.size(); ++i)
        symbols[i]->DrawData = parent_has_data ? OwnDataOf(*symbols[i]) : CByteBuffer();
    NumberParts(symbols);
}

bool CFvBarQRModule::CheckObjectData(const FvQR& qr, CByteBuffer& buffer, bool reread_file) const {
    if (reread_file && qr.DataType == kQRDataFile) {
        CByteBuffer contents;
        if (!ReadSymbolDataFile(DataAsFileName(buffer), contents)) return false;
        buffer = std::move(contents);
    }
    QRParamBlock param{};
    param.Model = qr.Model;
    param.EccLevel = qr.EccLevel;
    param.Mask = qr.Mask;
    param.Version = qr.Version;
    if (qr.IsInDividedSet()) {
        param.StructuredAppend = 1;
        param.PartNumber = 1;
        param.PartCount = 1;
    }
    param.DataLength = LengthOf(buffer);
    param.Data = BytesOf(buffer);
    return CheckData(&param) == 0;
}

bool CFvBarQRModule::CheckDividedData(const FvQR& parent, CByteBuffer& buffer, const FvFedObject& form) const {
    if (parent.DataType == kQRDataFile) {
        CByteBuffer contents;
        if (!ReadSymbolDataFile(DataAsFileName(buffer), contents)) return false;
        buffer = std::move(contents);
    }
    bool all_found = true;
    const std::vector<FvQR*> children = ChildrenOf(parent, form, &all_found);
    if (!all_found) return false;
    // The pieces are checked on copies, so that the set itself is not touched.
    std::vector<std::unique_ptr<FvObject>> copies;
    std::vector<const FvQR*> symbols;
    copies.push_back(parent.Clone());
    for (const FvQR* child : children) copies.push_back(child->Clone());
    for (const auto& copy : copies) symbols.push_back(static_cast<const FvQR*>(copy.get()));
    std::size_t used = 0;
    std::vector<CByteBuffer> pieces = CutIntoPieces(buffer, symbols, used);
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (pieces[i].GetSize() > 0 && !CheckObjectData(*symbols[i], pieces[i], false)) return false;
    return used == buffer.View().size();
}

}  // namespace fv
