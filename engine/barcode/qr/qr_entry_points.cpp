#include "engine/barcode/qr/qr_entry_points.h"

#include "engine/barcode/qr/qr_capacity.h"
#include "engine/barcode/qr/qr_encoder.h"
#include "engine/barcode/qr/qr_module_sink.h"
#include "engine/barcode/qr/qr_painter.h"
#include "engine/base/units.h"

namespace fv {
namespace {

constexpr int kDefaultDpi = 600;

// Property codes the module judges.
enum PropertyCode : int {
    kCodeEccLevel = 3101,
    kCodeDataType = 3105,
    kCodeCorrectWidth = 3112,
    kCodeCorrectHeight = 3113,
    kCodeDataDivide = 3119,
};

// Runs an entry point's work; whatever escapes it is a failure of working
// storage, never an exception at the caller.
template <typename Work>
int Guarded(Work work) {
    try {
        return QRResultCode(work());
    } catch (...) {
        return QRResultCode(QRError::kNoMemory);
    }
}

}  // namespace

int FvQRDefaultStruct(QRParamBlock* param, QRDrawBlock* draw) {
    if (param != nullptr) {
        *param = QRParamBlock{};
        param->Model = kQRModel2;
        param->EccLevel = kQRLevelQ;
        param->Mask = -1;
    }
    if (draw != nullptr) {
        *draw = QRDrawBlock{};
        draw->DpiX = draw->DpiY = kDefaultDpi;
        draw->Scale = 100;
        draw->CellMode = 2;
        draw->CellWidth = draw->CellHeight = 5;
        draw->ResolutionMode = 1;
        draw->Direction = 1;
    }
    return 0;
}

int FvQRDraw(QRParamBlock* param, QRDrawBlock* draw) {
    if (param == nullptr || draw == nullptr) return QRResultCode(QRError::kBadBlock);
    return Guarded([&] {
        QREncodeRequest request;
        if (const QRError e = MakeQRRequest(*param, request); e != QRError::kNone) return e;
        QRSymbol symbol;
        if (const QRError e = EncodeQRSymbol(request, symbol); e != QRError::kNone) return e;
        CQRPainter painter;
        painter.Begin(draw);
        const int painted = painter.PaintModules(symbol.rows, symbol.size, false);
        painter.End();
        return painted == 0 ? QRError::kNone : QRError::kBadBlock;
    });
}

int FvQRDummyCalcSize(QRParamBlock* param, QRDrawBlock* draw) {
    if (param == nullptr || draw == nullptr) return QRResultCode(QRError::kBadBlock);
    return Guarded([&] {
        QREncodeRequest request;
        if (const QRError e = MakeQRRequest(*param, request); e != QRError::kNone) return e;
        std::vector<QRSegment> segments;
        int version = 0;
        if (const QRError e = AnalyseQRData(request, segments, version); e != QRError::kNone) return e;
        int dpi_x = 0, dpi_y = 0;
        if (draw->ResolutionMode == 1) {
            dpi_x = draw->DpiX != 0 ? draw->DpiX : kDefaultDpi;
            dpi_y = draw->DpiY != 0 ? draw->DpiY : kDefaultDpi;
        } else if (const auto* device = static_cast<const QRModuleSink*>(draw->Dc); device != nullptr) {
            dpi_x = device->LogPixelsX();
            dpi_y = device->LogPixelsY();
        }
        const int n = QRSymbolSize(version);
        draw->CellWidth = CDeviceScale(dpi_x, dpi_y, 100).ToDeviceX(draw->Width / n);
        draw->CellHeight = CDeviceScale(dpi_x, dpi_y, 100).ToDeviceY(draw->Height / n);
        draw->CellMode = 1;
        return QRError::kNone;
    });
}

int FvQRCheckData(QRParamBlock* param) {
    if (param == nullptr) return QRResultCode(QRError::kBadBlock);
    return Guarded([&] {
        QREncodeRequest request;
        if (const QRError e = MakeQRRequest(*param, request); e != QRError::kNone) return e;
        std::vector<QRSegment> segments;
        int version = 0;
        return AnalyseQRData(request, segments, version);
    });
}

int FvQRCheckParameter(int code, int value) {
    switch (code) {
    case kCodeEccLevel: return value >= kQRLevelL && value <= kQRLevelH ? 1 : 0;
    case kCodeDataType:
    case kCodeDataDivide: return value == 0 || value == 1 ? 1 : 0;
    case kCodeCorrectWidth:
    case kCodeCorrectHeight: return value >= 0 && value <= 99 ? 1 : 0;
    default: return 0;
    }
}

const QRModuleEntries& BuiltInQRModule() {
    static const QRModuleEntries entries{&FvQRDraw, &FvQRCheckData, &FvQRDummyCalcSize, &FvQRDefaultStruct,
                                         &FvQRCheckParameter};
    return entries;
}

}  // namespace fv
