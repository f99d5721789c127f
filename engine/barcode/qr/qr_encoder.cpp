#include "engine/barcode/qr/qr_encoder.h"

#include <new>

#include "engine/barcode/qr/qr_capacity.h"
#include "engine/barcode/qr/qr_codewords.h"
#include "engine/barcode/qr/qr_mask.h"
#include "engine/barcode/qr/qr_matrix.h"

namespace fv {
namespace {

std::uint8_t ParityOf(std::span<const std::uint8_t> data) {
    std::uint8_t parity = 0;
    for (const std::uint8_t b : data) parity ^= b;
    return parity;
}

}  // namespace

QRError CheckQRParamBlock(const QRParamBlock& p) {
    if (p.Model != kQRModel1 && p.Model != kQRModel2) return QRError::kBadBlock;
    if (p.EccLevel < kQRLevelL || p.EccLevel > kQRLevelH) return QRError::kBadBlock;
    if (p.Mask < -1 || p.Mask > 8) return QRError::kBadBlock;
    if (p.Version < 0 || p.Version > QRMaxVersion(p.Model)) return QRError::kBadBlock;
    if (p.DataLength == 0 || p.Data == nullptr) return QRError::kBadBlock;
    if (p.StructuredAppend != 0 &&
        (p.PartNumber < 1 || p.PartNumber > 16 || p.PartCount < 1 || p.PartCount > 16 || p.PartCount < p.PartNumber))
        return QRError::kBadBlock;
    return QRError::kNone;
}

QRError MakeQRRequest(const QRParamBlock& p, QREncodeRequest& request) {
    if (const QRError error = CheckQRParamBlock(p); error != QRError::kNone) return error;
    if (p.DataLength < 1 || p.DataLength > kQRMaxDataLength) return QRError::kBadLength;
    request.model = p.Model;
    request.level = p.EccLevel;
    request.mask = p.Mask;
    request.version = p.Version;
    request.data.assign(p.Data, p.Data + p.DataLength);
    request.append = {};
    if (p.StructuredAppend != 0) {
        request.append.present = true;
        request.append.index = p.PartNumber;
        request.append.count = p.PartCount;
        request.append.parity = (p.SetParity & kQRSetParityGiven) != 0 ? static_cast<std::uint8_t>(p.SetParity & 0xFF)
                                                                       : ParityOf(request.data);
    }
    return QRError::kNone;
}

QRError AnalyseQRData(const QREncodeRequest& request, std::vector<QRSegment>& segments, int& version) {
    segments = SegmentQRData(request.data);
    return ChooseQRVersion(request.model, request.level, request.version, request.append, segments, version);
}

QRError EncodeQRSegments(std::int32_t model, std::int32_t level, int version, int mask,
                         std::span<const std::uint8_t> data, std::span<const QRSegment> segments,
                         const QRAppendHeader& append, QRSymbol& symbol) {
    std::vector<std::uint8_t> data_codewords;
    if (const QRError e = BuildQRDataCodewords(model, version, level, data, segments, append, data_codewords);
        e != QRError::kNone)
        return e;
    std::vector<std::uint8_t> codewords;
    if (const QRError e = BuildQRSymbolCodewords(model, version, level, data_codewords, codewords); e != QRError::kNone)
        return e;
    QRMatrix matrix(QRSymbolSize(version));
    DrawQRFunctionPatterns(matrix, model, version);
    PlaceQRCodewords(matrix, model, codewords);
    const int chosen = mask < 0 ? ChooseQRMask(matrix, model, level) : mask;
    ApplyQRMask(matrix, chosen);
    DrawQRFormatBits(matrix, model, level, chosen);
    symbol.version = version;
    symbol.size = matrix.size();
    symbol.mask = chosen;
    symbol.rows = PackQRMatrix(matrix);
    return QRError::kNone;
}

QRError EncodeQRSymbol(const QREncodeRequest& request, QRSymbol& symbol) {
    try {
        std::vector<QRSegment> segments;
        int version = 0;
        if (const QRError e = AnalyseQRData(request, segments, version); e != QRError::kNone) return e;
        return EncodeQRSegments(request.model, request.level, version, request.mask, request.data, segments,
                                request.append, symbol);
    } catch (const std::bad_alloc&) {
        return QRError::kNoMemory;
    }
}

}  // namespace fv
