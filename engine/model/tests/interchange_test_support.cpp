/*
 * Helpers for the interchange-stream tests. BeBytes builds big-endian fields by splitting each
 * width into two halves of the next smaller one, down to U8. WriteBytes and ReadBytes run a
 * callback against a fresh CInterchangeStream over an archive in memory, and WriteFormStream and
 * ReadFormStream wrap them for a whole form. MakeEveryKindForm extends the sample form with a
 * layer holding one object of each recorded kind, each with values of its own. The fixture applies
 * the time zone, registers the model classes and fixes the clock in SetUp, then unfixes the clock
 * in TearDown.
 */
#include "interchange_test_support.h"

#include <ctime>

#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "form_test_support.h"
#include "platform/archive/memory_file.h"
#include "platform/clock/clock.h"

namespace fv::testing {

using platform::archive::MemoryFile;

BeBytes& BeBytes::U8(std::uint8_t v) {
    s_ += static_cast<char>(v);
    return *this;
}

BeBytes& BeBytes::Short(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    // The value is cast to unsigned first so that the shift does not carry the sign: -2 becomes
    // 0xFFFE and is written as FF FE.
    return U8(u >> 8).U8(u & 0xFF);
}

BeBytes& BeBytes::Long(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    // The high half goes first, so 0x01020304 becomes 01 02 03 04. Short casts each half back to
    // unsigned, so a half above 0x7FFF keeps its bits.
    return Short(static_cast<std::int16_t>(u >> 16)).Short(static_cast<std::int16_t>(u & 0xFFFF));
}

BeBytes& BeBytes::Int64(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    // The same split one width up: the high 32 bits go first, as two Longs.
    return Long(static_cast<std::int32_t>(u >> 32)).Long(static_cast<std::int32_t>(u & 0xFFFFFFFF));
}

BeBytes& BeBytes::Color(std::uint32_t colorref) {
    // A 0xFF byte comes first, then the low, middle and high bytes of 0x00BBGGRR (red, green,
    // blue); 0x123456 is written FF 56 34 12. A shift binds tighter than &, so each byte is
    // shifted before it is masked.
    return U8(0xFF).U8(colorref & 0xFF).U8(colorref >> 8 & 0xFF).U8(colorref >> 16 & 0xFF);
}

BeBytes& BeBytes::Str(std::u16string_view units) {
    // The count is of code units, not bytes, and each unit takes two bytes: u"AB" gives 00 00 00
    // 02 00 41 00 42.
    Long(static_cast<std::int32_t>(units.size()));
    for (const char16_t u : units) Short(static_cast<std::int16_t>(u));
    return *this;
}

BeBytes& BeBytes::Append(const std::string& more) {
    s_ += more;
    return *this;
}

BeBytes& BeBytes::Record(const BeBytes& contents) {
    // The prefix counts only the bytes of `contents`, not the four bytes of the prefix itself.
    return Long(static_cast<std::int32_t>(contents.size())).Append(contents);
}

std::string WriteBytes(const std::function<void(CInterchangeStream&, CArchive&)>& write) {
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    CInterchangeStream stream;
    write(stream, ar);
    // The archive is closed before the file's view is taken, so the returned string holds what the
    // archive wrote.
    ar.close();
    return std::string(file.view());
}

void ReadBytes(std::string_view bytes, const std::function<void(CInterchangeStream&, CArchive&)>& read,
               CTempFileList* temp_files) {
    MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    CInterchangeStream stream;
    // The list may be null, which is ReadBytes' default.
    stream.SetTempFileList(temp_files);
    read(stream, ar);
    // A reader that skips or misreads any trailing part of the stream fails here, even when its
    // values look right.
    EXPECT_EQ(ar.remaining(), 0u) << "the read left bytes over";
}

std::string WriteFormStream(FvFedObject& form) {
    return WriteBytes([&](CInterchangeStream& stream, CArchive& ar) { stream.WriteForm(ar, form); });
}

std::unique_ptr<FvFedObject> ReadFormStream(std::string_view bytes, CTempFileList* temp_files) {
    auto form = std::make_unique<FvFedObject>();
    ReadBytes(
        bytes, [&](CInterchangeStream& stream, CArchive& ar) { stream.ReadForm(ar, *form); }, temp_files);
    // The map is rebuilt only after the whole stream has been read.
    form->RebuildObjectMap(false);
    return form;
}

namespace {

// Base values derived from k. For k = 5: StartX 5001, StartY 5002, BackColor 0x010203 * 6 =
// 0x060C12, not transparent (5 is odd), visible (5 % 3 is 2), EndCap 512, Join 4096. Up to k = 10
// no byte of the colour carries into the next.
void SetBase(FvObject& o, const std::string& name, int k) {
    o.Name = name;
    o.StartX = 1000 * k + 1;
    o.StartY = 1000 * k + 2;
    o.BackColor = 0x010203u * static_cast<std::uint32_t>(k + 1);
    o.SetTransparent(k % 2 == 0);
    o.SetVisible(k % 3 != 0);
    o.EndCap = 256 * (k % 3);
    o.Join = 4096 * (k % 2);
}

// Every recorded member of a text gets a value of its own; `k` varies them.
void FillText(FvText& t, const std::string& name, int k) {
    SetBase(t, name, k);
    // Each line chains its assignments with the comma operator, as one statement.
    t.Width = 500000 + k, t.Height = 60000 + k, t.Direction = 1 + k % 4, t.Angle = 900 * k, t.Alignment = 2;
    t.LinePitch = 70000 + k, t.Format = "ZZ,ZZ9", t.ReplaceCharacter = "*";
    t.HanFontNo = 1, t.HanFontWidth = 500 + k, t.HanFontHeight = 1000 + k, t.HanCharacterPitch = 50000 + k;
    t.ZenFontNo = 0, t.ZenFontWidth = 1000 + k, t.ZenFontHeight = 1100 + k, t.ZenCharacterPitch = 100000 + k;
    t.CharacterRatio = 1, t.TextColor = 0x0000FF, t.UnderLine = 2, t.UnderLineColor = 0x00FF00;
    t.DeleteLine = 3, t.DeleteLineColor = 0xFF0000, t.FillPattern = 4, t.FillColor = 0x123456;
    t.LineStyle = 5, t.LineWidth = 20000 + k, t.LineColor = 0x654321, t.MarginLeft = 11, t.MarginTop = 12;
    t.Text = "お届け先～様－・\r\n2行目 " + std::to_string(k);
    t.MarginRight = 13, t.MarginBottom = 14, t.VerticalAlignment = 3, t.BeforeString = "￥", t.AfterString = "円";
    t.TextEffects = 5, t.ShrinkToFit = 1;
    // The flags are cleared first, so afterwards exactly the five flags below are set, whatever
    // the constructor left.
    t.TextFlags = 0;
    for (const std::uint32_t flag :
         {FvText::kTextWordwrap, FvText::kTextItalic, FvText::kTextFrame, FvText::kTextReverse, FvText::kTextComma})
        t.SetTextFlag(flag, true);
}

void FillField(FvField& f, const std::string& name, int k) {
    FillText(f, name, k);
    f.FieldNumber = 30 + k;
    f.URL = "http://example.invalid/field" + std::to_string(k);
    f.Expire = 1700000000000 + k;
}

template <class T>
T& Add(FvLayer& layer) {
    // The layer takes the new object; its returned object is cast back to the kind just made.
    return static_cast<T&>(*layer.AppendObject(std::make_unique<T>()));
}

}  // namespace

std::unique_ptr<FvFedObject> MakeEveryKindForm(CTempFileList& work_files) {
    auto form = MakeSampleForm(false);
    auto owned = std::make_unique<FvLayer>();
    owned->Name = "全種類";
    owned->DrawSeq = 3;
    FvLayer& layer = *form->AppendLayer(std::move(owned));

    FillText(Add<FvText>(layer), "固定文字", 1);
    FillField(Add<FvData>(layer), "データ", 2);
    FillField(Add<FvTextField>(layer), "テキスト", 3);

    auto& list = Add<FvList>(layer);
    FillText(list, "明細表", 4);
    list.ListColumns = 2, list.ListRows = 3, list.FieldNumber = 40;
    list.URL = "http://example.invalid/list", list.Expire = 0;
    // Each cell gets k = 10 + 2 * row + column, so the six cells have k 10 to 15; row 2, column 1
    // gives k 15 and the name "セル1-2".
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            FvData cell;
            FillField(cell, "セル" + std::to_string(column) + "-" + std::to_string(row), 10 + 2 * row + column);
            cell.Expire = 0;  // a list's cell is a copy, which fetches its data anew
            list.SetCell(column, row, &cell);
        }
    }

    auto& image = Add<FvImage>(layer);
    SetBase(image, "ロゴ", 5);
    std::string work_file;
    // The explicit length keeps the two NUL bytes, which would otherwise end the literal; DataSize
    // below is the same 22.
    work_files.CreateTempFile(work_file);
    testsupport::write_file(work_file, std::string("\x89PNG\r\n\x1A\n\0\0picture bytes", 22));
    image.Width = 100, image.Height = 200, image.FileName = "logo.png", image.Frame = 1, image.LineStyle = 2;
    image.LineWidth = 3, image.LineColor = 0x445566, image.Embed = 1, image.EmbedFile = work_file;
    image.BitmapWidth = 640, image.BitmapHeight = 480, image.KeepRatio = 1, image.BitmapType = 2, image.DataSize = 22;
    // The picture keeps a pointer to work_files, so the list must outlive the form.
    image.Direction = 3, image.ImageAdjust = 0, image.ImageDpi = 300, image.TempFileList = &work_files;

    auto& photo = Add<FvImageField>(layer);
    SetBase(photo, "写真", 6);
    photo.Width = 300, photo.Height = 400, photo.FileName = "photo.jpg", photo.BitmapType = 1;
    photo.FieldNumber = 7, photo.URL = "http://example.invalid/p.jpg", photo.Expire = 1234567890123;

    auto& barcode = Add<FvBarcode>(layer);
    SetBase(barcode, "JAN", 7);
    barcode.FieldFlag = 0, barcode.Width = 400000, barcode.Height = 100000, barcode.BarcodeType = 3;
    barcode.BarcodeColor = 0x102030, barcode.CheckDigit = 0, barcode.Direction = 2, barcode.AdjustType = 3;
    barcode.BarWidth = 4, barcode.BarAdjust = 5, barcode.SupposeLength = 13, barcode.BarSizeCount = 3;
    // Only the first BarSizeCount (3) entries carry values; the rest are zero.
    barcode.BarSize = {21, 22, 23, 0, 0, 0, 0, 0};
    barcode.Data = "4901234567894", barcode.DummyData = "123", barcode.FieldNumber = 8, barcode.StandardSize = 0;
    barcode.URL = "http://example.invalid/bar", barcode.Expire = 99;

    // Shared by the PDF417 and the macro-PDF, so both records carry the same PDF fields, varied
    // only by k. The data holds a NUL, hence its explicit length of 8.
    const auto fill_pdf = [](FvPdf417& p, const std::string& name, int k) {
        SetBase(p, name, k);
        p.FieldFlag = 0, p.FieldNumber = 9 + k, p.Width = 300000, p.Height = 150000, p.BarcodeColor = 0x0A0B0C;
        p.Data = CByteBuffer(std::string_view("PDF\0data", 8));
        p.DummyInput = 0, p.DummyDataType = 2, p.DummyData = "dummy", p.FixedModule = 0, p.AutoRows = 0;
        p.ModuleRows = 30, p.AutoCols = 0, p.ModuleColumns = 6, p.AdjustType = 4, p.Reserved = 7;
        p.FixedElement = 2, p.ElementWidth = 6, p.ElementHeight = 12, p.AspectWidth = 3, p.AspectHeight = 4;
        p.CorrectWidth = 1, p.CorrectHeight = 2, p.EccSelect = 2, p.EccLevel = 5, p.EccPercent = 20, p.Flip = 1;
        p.Direction = 4, p.Invert = 1, p.Truncate = 1, p.RatioWidth = 5, p.RatioHeight = 6, p.DummyLength = 100;
        p.ParentMacroPdf = "親", p.DummyCalcSize = 0, p.URL = "http://example.invalid/pdf", p.Expire = 77;
    };
    fill_pdf(Add<FvPdf417>(layer), "PDF", 8);
    auto& macro = Add<FvMacroPdf>(layer);
    fill_pdf(macro, "マクロ", 9);
    macro.FileID = "F1", macro.FileName = "伝票.txt", macro.FileSize = 1, macro.Timestamp = 1;
    macro.SenderID = "S", macro.AddressID = "A", macro.Checksum = 1, macro.BlockCount = 1, macro.DataDivide = 1;
    macro.ChildList = {"子1", "子2"};

    auto& qr = Add<FvQR>(layer);
    SetBase(qr, "QR", 10);
    qr.FieldFlag = 0, qr.FieldNumber = 11, qr.Width = 200000, qr.Height = 200000, qr.FillColor = 0x332211;
    qr.Direction = 2, qr.Divide = 1, qr.Model = 0, qr.EccLevel = 3, qr.Mask = 4, qr.Version = 5;
    qr.Data = CByteBuffer(std::string_view("QR-data")), qr.DataType = 1, qr.DummyInput = 0, qr.DummyDataType = 2;
    qr.DummyData = "qd", qr.DummyLength = 50, qr.AdjustType = 2, qr.Reserved = 3, qr.CellWidth = 6;
    qr.CellHeight = 7, qr.CorrectWidth = 8, qr.CorrectHeight = 9, qr.FixedCell = 1, qr.DummyCalcSize = 0;
    qr.DataDivide = 1, qr.ParentQR = "", qr.ChildList = {"Q1", "Q2"}, qr.URL = "http://example.invalid/qr";
    qr.Expire = 55;

    // Draw sequences are renumbered only after every object has been appended, and the identifier
    // map is rebuilt last.
    layer.RenumberDrawSeq(false);
    form->RebuildObjectMap(true);
    return form;
}

// Only CAppException is caught; any other exception leaves this function and fails the test.
std::optional<std::uint32_t> AppExceptionOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CAppException& e) {
        return e.GetMessageId();
    }
    return std::nullopt;
}

void InterchangeTest::SetUp() {
    // TZ is set by the ScopedEnv member during construction, before SetUp runs; tzset makes the C
    // time functions pick it up.
    tzset();
    RegisterModelClasses();
    // A fixed now keeps the times that the streams write the same on every run.
    platform::clock::set_now(platform::clock::DateTime{2025, 4, 5, 6, 7, 8});
}

// The fixed time is removed, so it does not carry over into later tests.
void InterchangeTest::TearDown() { platform::clock::set_now(std::nullopt); }

}  // namespace fv::testing
