// Interchange records of the barcode kinds: the one-dimensional barcode,
// PDF417, the macro-PDF symbol and the QR code.

#include <algorithm>

#include "engine/model/interchange/interchange_record.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"

namespace fv {
namespace {

constexpr std::int32_t kBarcodeVersion = 2;
constexpr std::int32_t kBarSizeBytes = 4;
constexpr auto kMaxBarSizes = static_cast<std::int32_t>(FvBarcode::kBarSizeTableSize);

// The data bytes after their length; an empty text for a length of 0 or
// less.
std::string ReadData(InterchangeRecordReader& in) {
    const std::int32_t length = in.Long();
    return length > 0 ? in.Bytes(length) : std::string();
}

// The length, then the bytes (a buffer whose bytes were freed writes none,
// and so the length 0).
void PutData(InterchangeRecordWriter& o, std::string_view bytes) {
    o.Size(static_cast<StreamBytes>(bytes.size()));
    o.Bytes(bytes.data(), bytes.size());
}

}  // namespace

// The bar-size table has 8 entries: a larger count keeps the first 8 sizes
// and passes over the others; the entries not read are 0.
StreamBytes CInterchangeStream::ReadBarcode(CArchive& ar, FvBarcode& barcode) {
    InterchangeRecordReader in(ar);
    in.Add(ReadObjectBase(ar, barcode));
    in.Version();
    barcode.FieldFlag = in.Bool();
    barcode.Width = in.Long();
    barcode.Height = in.Long();
    barcode.BarcodeType = in.Long();
    barcode.BarcodeColor = in.Color();
    barcode.CheckDigit = in.Bool();
    barcode.Direction = in.Long();
    barcode.AdjustType = in.Long();
    barcode.BarWidth = in.Long();
    barcode.BarAdjust = in.Long();
    barcode.SupposeLength = in.Long();
    const std::int32_t count = in.Count(kBarSizeBytes);
    barcode.BarSizeCount = std::min(count, kMaxBarSizes);
    barcode.BarSize.fill(0);
    for (std::int32_t i = 0; i < barcode.BarSizeCount; ++i) barcode.BarSize[i] = in.Long();
    in.Skip(StreamBytes{count - barcode.BarSizeCount} * kBarSizeBytes);
    barcode.Data = ReadData(in);
    barcode.DummyData = in.String();
    barcode.FieldNumber = in.Long();
    barcode.StandardSize = in.Bool();
    barcode.URL = in.String();
    barcode.Expire = in.Int64();
    return in.Finish();
}

void CInterchangeStream::WriteBarcode(CArchive& ar, const FvBarcode& barcode) {
    InterchangeRecordWriter out(&ar);
    PutBarcode(out, barcode);
}

void CInterchangeStream::PutBarcode(InterchangeRecordWriter& out, const FvBarcode& barcode) {
    const std::int32_t count = std::clamp(barcode.BarSizeCount, 0, kMaxBarSizes);
    out.Record([&](InterchangeRecordWriter& o) {
        PutObjectBase(o, barcode);
        o.Long(kBarcodeVersion);
        o.Bool(barcode.FieldFlag != 0);
        o.Long(barcode.Width);
        o.Long(barcode.Height);
        o.Long(barcode.BarcodeType);
        o.Color(barcode.BarcodeColor);
        o.Bool(barcode.CheckDigit != 0);
        o.Long(barcode.Direction);
        o.Long(barcode.AdjustType);
        o.Long(barcode.BarWidth);
        o.Long(barcode.BarAdjust);
        o.Long(barcode.SupposeLength);
        o.Long(count);
        for (std::int32_t i = 0; i < count; ++i) o.Long(barcode.BarSize[i]);
        PutData(o, barcode.Data);
        o.String(barcode.DummyData);
        o.Long(barcode.FieldNumber);
        o.Bool(barcode.StandardSize != 0);
        o.String(barcode.URL);
        o.Int64(barcode.Expire);
    });
}

// Data of length 0 or less leaves the symbol's data as constructed.
StreamBytes CInterchangeStream::ReadPdf417(CArchive& ar, FvPdf417& pdf) {
    InterchangeRecordReader in(ar);
    in.Add(ReadObjectBase(ar, pdf));
    in.Version();
    pdf.FieldFlag = in.Bool();
    pdf.FieldNumber = in.Long();
    pdf.Width = in.Long();
    pdf.Height = in.Long();
    pdf.BarcodeColor = in.Color();
    if (const std::string data = ReadData(in); !data.empty()) pdf.Data = CByteBuffer(data);
    pdf.DummyInput = in.Bool();
    pdf.DummyDataType = in.Long();
    pdf.DummyData = in.String();
    pdf.FixedModule = in.Bool();
    pdf.AutoRows = in.Bool();
    pdf.ModuleRows = in.Long();
    pdf.AutoCols = in.Bool();
    pdf.ModuleColumns = in.Long();
    pdf.AdjustType = in.Long();
    pdf.Reserved = in.Long();
    pdf.FixedElement = in.Long();
    pdf.ElementWidth = in.Long();
    pdf.ElementHeight = in.Long();
    pdf.AspectWidth = in.Long();
    pdf.AspectHeight = in.Long();
    pdf.CorrectWidth = in.Long();
    pdf.CorrectHeight = in.Long();
    pdf.EccSelect = in.Long();
    pdf.EccLevel = in.Long();
    pdf.EccPercent = in.Long();
    pdf.Flip = in.Long();
    pdf.Direction = in.Long();
    pdf.Invert = in.Bool();
    pdf.Truncate = in.Bool();
    pdf.RatioWidth = in.Long();
    pdf.RatioHeight = in.Long();
    pdf.DummyLength = in.Long();
    pdf.ParentMacroPdf = in.String();
    pdf.DummyCalcSize = in.Bool();
    pdf.URL = in.String();
    pdf.Expire = in.Int64();
    return in.Finish();
}

void CInterchangeStream::WritePdf417(CArchive& ar, const FvPdf417& pdf) {
    InterchangeRecordWriter out(&ar);
    PutPdf417(out, pdf);
}

void CInterchangeStream::PutPdf417(InterchangeRecordWriter& out, const FvPdf417& pdf) {
    out.Record([&](InterchangeRecordWriter& o) {
        PutObjectBase(o, pdf);
        o.Long(kBarcodeVersion);
        o.Bool(pdf.FieldFlag != 0);
        o.Long(pdf.FieldNumber);
        o.Long(pdf.Width);
        o.Long(pdf.Height);
        o.Color(pdf.BarcodeColor);
        PutData(o, pdf.Data.View());
        o.Bool(pdf.DummyInput != 0);
        o.Long(pdf.DummyDataType);
        o.String(pdf.DummyData);
        o.Bool(pdf.FixedModule != 0);
        o.Bool(pdf.AutoRows != 0);
        o.Long(pdf.ModuleRows);
        o.Bool(pdf.AutoCols != 0);
        o.Long(pdf.ModuleColumns);
        o.Long(pdf.AdjustType);
        o.Long(pdf.Reserved);
        o.Long(pdf.FixedElement);
        o.Long(pdf.ElementWidth);
        o.Long(pdf.ElementHeight);
        o.Long(pdf.AspectWidth);
        o.Long(pdf.AspectHeight);
        o.Long(pdf.CorrectWidth);
        o.Long(pdf.CorrectHeight);
        o.Long(pdf.EccSelect);
        o.Long(pdf.EccLevel);
        o.Long(pdf.EccPercent);
        o.Long(pdf.Flip);
        o.Long(pdf.Direction);
        o.Bool(pdf.Invert != 0);
        o.Bool(pdf.Truncate != 0);
        o.Long(pdf.RatioWidth);
        o.Long(pdf.RatioHeight);
        o.Long(pdf.DummyLength);
        o.String(pdf.ParentMacroPdf);
        o.Bool(pdf.DummyCalcSize != 0);
        o.String(pdf.URL);
        o.Int64(pdf.Expire);
    });
}

StreamBytes CInterchangeStream::ReadMacroPdf(CArchive& ar, FvMacroPdf& macro) {
    InterchangeRecordReader in(ar);
    in.Add(ReadPdf417(ar, macro));
    in.Version();
    macro.FileID = in.String();
    macro.FileName = in.String();
    macro.FileSize = in.Bool();
    macro.Timestamp = in.Bool();
    macro.SenderID = in.String();
    macro.AddressID = in.String();
    macro.Checksum = in.Bool();
    macro.BlockCount = in.Bool();
    macro.DataDivide = in.Long();
    in.Add(ReadStringList(ar, macro.ChildList));
    return in.Finish();
}

void CInterchangeStream::WriteMacroPdf(CArchive& ar, const FvMacroPdf& macro) {
    InterchangeRecordWriter out(&ar);
    PutMacroPdf(out, macro);
}

void CInterchangeStream::PutMacroPdf(InterchangeRecordWriter& out, const FvMacroPdf& macro) {
    out.Record([&](InterchangeRecordWriter& o) {
        PutPdf417(o, macro);
        o.Long(kBarcodeVersion);
        o.String(macro.FileID);
        o.String(macro.FileName);
        o.Bool(macro.FileSize != 0);
        o.Bool(macro.Timestamp != 0);
        o.String(macro.SenderID);
        o.String(macro.AddressID);
        o.Bool(macro.Checksum != 0);
        o.Bool(macro.BlockCount != 0);
        o.Long(macro.DataDivide);
        PutStringList(o, macro.ChildList);
    });
}

StreamBytes CInterchangeStream::ReadQR(CArchive& ar, FvQR& qr) {
    InterchangeRecordReader in(ar);
    in.Add(ReadObjectBase(ar, qr));
    in.Version();
    qr.FieldFlag = in.Bool();
    qr.FieldNumber = in.Long();
    qr.Width = in.Long();
    qr.Height = in.Long();
    qr.FillColor = in.Color();
    qr.Direction = in.Long();
    qr.Divide = in.Bool();
    qr.Model = in.Long();
    qr.EccLevel = in.Long();
    qr.Mask = in.Long();
    qr.Version = in.Long();
    if (const std::string data = ReadData(in); !data.empty()) qr.Data = CByteBuffer(data);
    qr.DataType = in.Long();
    qr.DummyInput = in.Bool();
    qr.DummyDataType = in.Long();
    qr.DummyData = in.String();
    qr.DummyLength = in.Long();
    qr.AdjustType = in.Long();
    qr.Reserved = in.Long();
    qr.CellWidth = in.Long();
    qr.CellHeight = in.Long();
    qr.CorrectWidth = in.Long();
    qr.CorrectHeight = in.Long();
    qr.FixedCell = in.Long();
    qr.DummyCalcSize = in.Bool();
    qr.DataDivide = in.Long();
    qr.ParentQR = in.String();
    in.Add(ReadStringList(ar, qr.ChildList));
    qr.URL = in.String();
    qr.Expire = in.Int64();
    return in.Finish();
}

void CInterchangeStream::WriteQR(CArchive& ar, const FvQR& qr) {
    InterchangeRecordWriter out(&ar);
    PutQR(out, qr);
}

void CInterchangeStream::PutQR(InterchangeRecordWriter& out, const FvQR& qr) {
    out.Record([&](InterchangeRecordWriter& o) {
        PutObjectBase(o, qr);
        o.Long(kBarcodeVersion);
        o.Bool(qr.FieldFlag != 0);
        o.Long(qr.FieldNumber);
        o.Long(qr.Width);
        o.Long(qr.Height);
        o.Color(qr.FillColor);
        o.Long(qr.Direction);
        o.Bool(qr.Divide != 0);
        o.Long(qr.Model);
        o.Long(qr.EccLevel);
        o.Long(qr.Mask);
        o.Long(qr.Version);
        PutData(o, qr.Data.View());
        o.Long(qr.DataType);
        o.Bool(qr.DummyInput != 0);
        o.Long(qr.DummyDataType);
        o.String(qr.DummyData);
        o.Long(qr.DummyLength);
        o.Long(qr.AdjustType);
        o.Long(qr.Reserved);
        o.Long(qr.CellWidth);
        o.Long(qr.CellHeight);
        o.Long(qr.CorrectWidth);
        o.Long(qr.CorrectHeight);
        o.Long(qr.FixedCell);
        o.Bool(qr.DummyCalcSize != 0);
        o.Long(qr.DataDivide);
        o.String(qr.ParentQR);
        PutStringList(o, qr.ChildList);
        o.String(qr.URL);
        o.Int64(qr.Expire);
    });
}

}  // namespace fv
