// Interchange records of the barcode kinds: the one-dimensional barcode,
// PDF417, the macro-PDF symbol and the QR code.

#include <algorithm>

#include "engine/model/interchange/interchange_describe.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"

namespace fv {
namespace {

// Every record in this file is written with version 2. No field read here depends on the version
// read back.
constexpr std::int32_t kBarcodeVersion = 2;
// Each bar-size entry is one Long, taken as 4 bytes when a count is checked and when surplus
// entries are skipped.
constexpr StreamBytes kBarSizeBytes = 4;
constexpr auto kMaxBarSizes = static_cast<std::int32_t>(FvBarcode::kBarSizeTableSize);

// The bar-size table has 8 entries: a larger stored count keeps the first 8
// sizes and passes over the others; the entries not read are 0.
template <class Io>
void DescribeBarSizes(Io& io, Described<Io, FvBarcode>& barcode) {
    // Writing stores the model's count clamped to 0..kMaxBarSizes, so the table is never overrun.
    // Reading ignores the first argument and takes the count from the stream, with 4 bytes
    // expected per entry.
    const std::int32_t count = io.Count(std::clamp(barcode.BarSizeCount, 0, kMaxBarSizes), kBarSizeBytes);
    // On writing this equals count, because count was already clamped. On reading, a stored count
    // of 11 gives kept 8.
    const std::int32_t kept = std::min(count, kMaxBarSizes);
    if constexpr (Io::kReading) {
        barcode.BarSizeCount = kept;
        // The zero fill leaves no stale sizes from before past kept, and BarSizeCount never
        // exceeds the table.
        barcode.BarSize.fill(0);
    }
    for (std::int32_t i = 0; i < kept; ++i) io.Long(barcode.BarSize[i]);
    // This consumes the entries past the table, so the fields after them line up. With a stored
    // count of 11, it skips (11 - 8) * 4 = 12 bytes. Writing skips 0.
    io.Skip(StreamBytes{count - kept} * kBarSizeBytes);
}

}  // namespace

// The barcode record is the object base record, then the barcode's own fields in stream order.
template <class Io>
void DescribeBarcode(Io& io, Described<Io, FvBarcode>& barcode) {
    // Record frames the fields in a sized record of their own. Both directions go through the same
    // lambda, so field order cannot drift between reading and writing.
    io.Record([&](Io& r) {
        DescribeObjectBase(r, barcode);
        r.Version(kBarcodeVersion);
        r.Bool(barcode.FieldFlag);
        r.Long(barcode.Width);
        r.Long(barcode.Height);
        r.Long(barcode.BarcodeType);
        r.Color(barcode.BarcodeColor);
        r.Bool(barcode.CheckDigit);
        r.Long(barcode.Direction);
        r.Long(barcode.AdjustType);
        r.Long(barcode.BarWidth);
        r.Long(barcode.BarAdjust);
        r.Long(barcode.SupposeLength);
        // The bar-size table sits between SupposeLength and Data. Its length varies with the
        // count, so everything after it depends on DescribeBarSizes consuming exactly count
        // entries.
        DescribeBarSizes(r, barcode);
        r.Bytes(barcode.Data);
        r.String(barcode.DummyData);
        r.Long(barcode.FieldNumber);
        r.Bool(barcode.StandardSize);
        r.String(barcode.URL);
        r.Int64(barcode.Expire);
    });
}

// Data of length 0 leaves the symbol's data as it is.
template <class Io>
void DescribePdf417(Io& io, Described<Io, FvPdf417>& pdf) {
    io.Record([&](Io& r) {
        DescribeObjectBase(r, pdf);
        r.Version(kBarcodeVersion);
        r.Bool(pdf.FieldFlag);
        r.Long(pdf.FieldNumber);
        r.Long(pdf.Width);
        r.Long(pdf.Height);
        r.Color(pdf.BarcodeColor);
        r.Bytes(pdf.Data);
        r.Bool(pdf.DummyInput);
        r.Long(pdf.DummyDataType);
        r.String(pdf.DummyData);
        r.Bool(pdf.FixedModule);
        r.Bool(pdf.AutoRows);
        r.Long(pdf.ModuleRows);
        r.Bool(pdf.AutoCols);
        r.Long(pdf.ModuleColumns);
        r.Long(pdf.AdjustType);
        r.Long(pdf.Reserved);
        r.Long(pdf.FixedElement);
        r.Long(pdf.ElementWidth);
        r.Long(pdf.ElementHeight);
        r.Long(pdf.AspectWidth);
        r.Long(pdf.AspectHeight);
        r.Long(pdf.CorrectWidth);
        r.Long(pdf.CorrectHeight);
        r.Long(pdf.EccSelect);
        r.Long(pdf.EccLevel);
        r.Long(pdf.EccPercent);
        r.Long(pdf.Flip);
        r.Long(pdf.Direction);
        r.Bool(pdf.Invert);
        r.Bool(pdf.Truncate);
        r.Long(pdf.RatioWidth);
        r.Long(pdf.RatioHeight);
        r.Long(pdf.DummyLength);
        r.String(pdf.ParentMacroPdf);
        r.Bool(pdf.DummyCalcSize);
        r.String(pdf.URL);
        r.Int64(pdf.Expire);
    });
}

// A macro-PDF record carries a complete PDF417 record, sized on its own, inside its own record.
// After that come a second version and the macro's own fields.
template <class Io>
void DescribeMacroPdf(Io& io, Described<Io, FvMacroPdf>& macro) {
    io.Record([&](Io& r) {
        // FvMacroPdf is described through its FvPdf417 part. The nested record therefore holds
        // exactly the PDF417 fields, in the same order as a standalone PDF417 record.
        DescribePdf417(r, macro);
        r.Version(kBarcodeVersion);
        r.String(macro.FileID);
        r.String(macro.FileName);
        r.Bool(macro.FileSize);
        r.Bool(macro.Timestamp);
        r.String(macro.SenderID);
        r.String(macro.AddressID);
        r.Bool(macro.Checksum);
        r.Bool(macro.BlockCount);
        r.Long(macro.DataDivide);
        // The child list closes the macro record. It goes through DescribeStringList, declared in
        // interchange_describe.h, which does its own counting.
        DescribeStringList(r, macro.ChildList);
    });
}

// Data of length 0 leaves the symbol's data as it is.
template <class Io>
void DescribeQR(Io& io, Described<Io, FvQR>& qr) {
    io.Record([&](Io& r) {
        DescribeObjectBase(r, qr);
        r.Version(kBarcodeVersion);
        r.Bool(qr.FieldFlag);
        r.Long(qr.FieldNumber);
        r.Long(qr.Width);
        r.Long(qr.Height);
        r.Color(qr.FillColor);
        r.Long(qr.Direction);
        r.Bool(qr.Divide);
        r.Long(qr.Model);
        r.Long(qr.EccLevel);
        r.Long(qr.Mask);
        r.Long(qr.Version);
        r.Bytes(qr.Data);
        r.Long(qr.DataType);
        r.Bool(qr.DummyInput);
        r.Long(qr.DummyDataType);
        r.String(qr.DummyData);
        r.Long(qr.DummyLength);
        r.Long(qr.AdjustType);
        r.Long(qr.Reserved);
        r.Long(qr.CellWidth);
        r.Long(qr.CellHeight);
        r.Long(qr.CorrectWidth);
        r.Long(qr.CorrectHeight);
        r.Long(qr.FixedCell);
        r.Bool(qr.DummyCalcSize);
        r.Long(qr.DataDivide);
        r.String(qr.ParentQR);
        DescribeStringList(r, qr.ChildList);
        r.String(qr.URL);
        r.Int64(qr.Expire);
    });
}

// This makes the reader and writer instances of each template here. Other files see only the
// header declarations and link against these.
FV_DESCRIBE_BOTH_WAYS(void, DescribeBarcode, FvBarcode);
FV_DESCRIBE_BOTH_WAYS(void, DescribePdf417, FvPdf417);
FV_DESCRIBE_BOTH_WAYS(void, DescribeMacroPdf, FvMacroPdf);
FV_DESCRIBE_BOTH_WAYS(void, DescribeQR, FvQR);

// Each Read returns the bytes the record consumed, as ReadStream reports them. A caller can then
// go on from the end of the record.
StreamBytes CInterchangeStream::ReadBarcode(CArchive& ar, FvBarcode& barcode) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeBarcode(in, barcode); });
}

// Writers give back nothing. They pass the temporary-file list along, as readers do.
void CInterchangeStream::WriteBarcode(CArchive& ar, const FvBarcode& barcode) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeBarcode(out, barcode); });
}

StreamBytes CInterchangeStream::ReadPdf417(CArchive& ar, FvPdf417& pdf) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribePdf417(in, pdf); });
}

void CInterchangeStream::WritePdf417(CArchive& ar, const FvPdf417& pdf) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribePdf417(out, pdf); });
}

StreamBytes CInterchangeStream::ReadMacroPdf(CArchive& ar, FvMacroPdf& macro) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeMacroPdf(in, macro); });
}

void CInterchangeStream::WriteMacroPdf(CArchive& ar, const FvMacroPdf& macro) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeMacroPdf(out, macro); });
}

StreamBytes CInterchangeStream::ReadQR(CArchive& ar, FvQR& qr) {
    return ReadStream(ar, temp_files_, [&](auto& in) { DescribeQR(in, qr); });
}

void CInterchangeStream::WriteQR(CArchive& ar, const FvQR& qr) {
    WriteStream(ar, temp_files_, [&](auto& out) { DescribeQR(out, qr); });
}

}  // namespace fv
