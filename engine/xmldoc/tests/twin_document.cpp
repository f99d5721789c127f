/*
 * Writes an interchange document file for tests: three pages over two forms read from form files,
 * followed by a font table. The helpers load and clone a form and find its layers and objects by
 * name, and RecordFirstPage records every kind of page value on the first page through a
 * PageRecorder. The second page records two values on a fresh copy of the same form. The third
 * page uses a second form, written only after the first two pages. Every failure to read a form,
 * find an object or create a file throws std::runtime_error.
 */
#include "engine/xmldoc/tests/twin_document.h"

#include <stdexcept>

#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/document/tests/document_test_support.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/form_file.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/properties/property_map.h"
#include "testsupport/testsupport.h"

namespace fv::testing {
namespace {

// The form file is opened from the test forms directory, and its root is cloned so that the result
// outlives the local CFvDrawDoc. Throws when the file does not open or has no root.
std::unique_ptr<FvFedObject> LoadTwinForm(const std::string& name, CTempFileList& temp_files) {
    RegisterModelClasses();
    const std::string path = std::string(XMLDOC_FORMS_DIR) + "/" + name + ".FVF";
    CFvDrawDoc file;
    file.SetTempFileList(&temp_files);
    if (!file.OnOpenDocument(path, path) || !file.GetRoot())
        throw std::runtime_error("the form does not read: " + path);
    return file.GetRoot()->Clone();
}

// Returns the first object with the name, searching layers and then objects in their stored order.
// Throws when no object matches.
FvObject& Named(const FvFedObject& form, const std::string& name) {
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            if (object->Name == name) return *object;
    throw std::runtime_error("no object " + name);
}

// Like Named, but for layers: the first one with the name wins.
FvLayer& LayerNamed(const FvFedObject& form, const std::string& name) {
    for (const auto& layer : form.Layers)
        if (layer->Name == name) return *layer;
    throw std::runtime_error("no layer " + name);
}

// Builds a property map from code/value pairs, set in the order they are given.
CPropertyMap Values(std::initializer_list<std::pair<std::uint16_t, PropertyValue>> values) {
    CPropertyMap map;
    for (const auto& [code, value] : values) map.SetValue(code, value);
    return map;
}

// Reads two hex digits at a time, so a trailing odd digit is dropped. std::stoi throws on a pair
// that is not hex.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// Each int becomes one byte of the buffer, in the order given.
CByteBuffer Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return CByteBuffer(std::string_view(bytes));
}

// Records printer, form, layer and object values, field texts, list cells and a picture on the
// first page of the form given.
void RecordFirstPage(FvFedObject& form, CDocumentPage& page, CTempFileList& temp_files) {
    PageRecorder record(form, page);
    for (const auto& [code, value] : std::initializer_list<std::pair<std::uint16_t, std::int32_t>>{{1500, 1},
                                                                                                   {1501, 9},
                                                                                                   {1502, 2970},
                                                                                                   {1503, 2100},
                                                                                                   {1504, 100},
                                                                                                   {1505, 3},
                                                                                                   {1506, 600},
                                                                                                   {1507, 1},
                                                                                                   {1508, 2},
                                                                                                   {1509, 300},
                                                                                                   {1510, 1},
                                                                                                   {1511, 0},
                                                                                                   {1513, 1},
                                                                                                   {1514, 0}})
        record.Printer(code, value);
    // The printer list above holds only int32 values, so code 1512 is set straight into the page's
    // printer value map as a string.
    page.PrinterValues.SetValue(0, 1512, "A4", 0, 0);

    record.Form(Values({{500, std::string("差し替え帳票")},
                        {501, 11},
                        {502, 10000000},
                        {503, 14000000},
                        {504, 1},
                        {505, 2},
                        {506, 3},
                        {507, 4},
                        {510, 2},
                        {511, std::string("市場")},
                        {512, std::string("更新後")},
                        {515, 8},
                        {516, std::string("8,0,6")},
                        {517, std::string("。")},
                        {520, 2},
                        {521, 1},
                        {522, 1},
                        {523, 5000},
                        {524, 6000}}));

    // Both layers are looked up before any recording; a missing one throws before the page has
    // layer values.
    FvLayer& lines = LayerNamed(form, "罫線");
    FvLayer& items = LayerNamed(form, "項目");
    record.Layer(lines, Values({{71, 0},
                                {73, 0},
                                {74, 1},
                                {75, 1},
                                {76, 1},
                                {2, 0x00FFFFFF},
                                {77, 100000},
                                {78, 150000},
                                {79, 600},
                                {80, 600},
                                {81, 1},
                                {83, 0},
                                {84, 3},
                                {85, 0},
                                {1515, 100},
                                {1516, 200}}));
    // The layer applies its grid unit without recording it.
    CObjectChanges grid_unit;
    // The change is keyed by the layer's DrawSeq, the same identity the layer's recorded values
    // use.
    grid_unit.ObjectId = lines.DrawSeq;
    grid_unit.Changes.AddTail(std::make_unique<CChangeData>(102, 5));
    page.LayerValues.AddChanges(grid_unit);
    record.MoveLayer(lines, true);
    // A layer name the form lacks stands for its last layer.
    record.Layer(items, Values({{73, 0}}));

    // Each object is found by name in this page's copy of the form, so its changes leave the
    // caller's original form untouched.
    FvObject& title = Named(form, "表題");
    record.Object(title, Values({{35, std::string("差し替え")}, {1, 0x000000FF}, {20, 0}, {59, 1800}, {56, 800}}));
    record.MoveObject(title, false);
    record.Value(dynamic_cast<FvField&>(Named(form, "伝票番号")), "1234567");
    record.Value(dynamic_cast<FvField&>(Named(form, "備考")), "お届け先\r\n東京都");
    auto& list = dynamic_cast<FvList&>(Named(form, "明細"));
    record.Cell(list, 0, 1, "みかん");
    record.Cell(list, 1, 0, "120");
    std::string picture;
    // The picture file belongs to the temporary file list, and its path is the value recorded as
    // code 69.
    if (!temp_files.CreateTempFile(picture)) throw std::runtime_error("no work file");
    // A 1 x 2 blue PNG, the picture the page puts in place of the logo.
    testsupport::write_file(picture, FromHex("89504e470d0a1a0a0000000d494844520000000100000002080200000016e32170000000"
                                             "0e49444154789c636060f8cf00c400060201ff101185f10000000049454e44ae426082"));
    record.Object(Named(form, "ロゴ"), Values({{69, picture}, {61, 0}}));
    record.Object(Named(form, "バーコード"),
                  Values({{3050, Bytes({0x8E, 0xF3, 0x92, 0x8D, 0x94, 0xD4, 0x8D, 0x86, ' ', '1', '2', '3', '4', '5'})},
                          {13, 520000}}));
    record.Object(Named(form, "QR1"), Values({{3106, Bytes({0x00, 0xFF, 0x10, 0x01, 0x02})}, {3101, 1}}));
    record.Object(Named(form, "PDF2"), Values({{3009, 1}, {3011, 1}}));
    FvObject& box = Named(form, "枠1");
    record.Object(box, Values({{13, 600000}, {7, 0x00FF0000}}));
    record.MoveObject(box, true);
    record.Object(Named(form, "円1"), Values({{117, 5000}, {1000, 1}}));
}

// The objects page 1 adds to the layer "項目".
struct AddedObjects {
    // Two objects with their own sequence numbers, 40 and 41, added to the first page only;
    // nothing else sets their fields.
    AddedObjects() {
        text.Name = "追加文字";
        text.SeqNo = 40;
        text.StartX = 100000;
        text.StartY = 1500000;
        text.Width = 300000;
        text.Height = 60000;
        text.Text = "このページだけ";
        box.Name = "追加枠";
        box.SeqNo = 41;
        box.StartX = 90000;
        box.StartY = 1490000;
        box.Width = 320000;
        box.Height = 80000;
    }
    FvText text;
    FvBox box;
};

}  // namespace

// Writes the header and page settings, the first form, the first two pages, the second form, the
// third page and the font table, in that order.
void WriteEveryElementTwin(const std::string& path, CTempFileList& temp_files) {
    const std::unique_ptr<FvFedObject> every = LoadTwinForm("TwinEvery", temp_files);
    const std::unique_ptr<FvFedObject> small = LoadTwinForm("TwinSmall", temp_files);

    CDocumentFile document;
    document.SetTempFileList(&temp_files);
    // Create returning anything but 1 counts as failure.
    if (document.Create(path) != 1) throw std::runtime_error("the twin is not created: " + path);
    document.Header().Title = "花の配達伝票 & 控え";
    CPageSettings& s = document.PageSettings();
    s.PrinterName = "Orvane_A5";
    s.DeviceName = "CUPS-PDF";
    s.Orientation = 2;
    s.PaperSize = 13;
    s.PaperLength = 2570;
    s.PaperWidth = 1820;
    s.PrintScale = 90;
    s.Copies = 2;
    s.PrintQuality = -4;
    s.Color = 2;
    s.Duplex = 3;
    s.XResolution = 300;
    s.YResolution = 600;
    s.TTOption = 2;
    s.Collate = 1;
    s.PaperName = "B5";
    s.DefaultSource = 7;
    s.ChangeFlag = 32767;
    s.DirectPrint = 1;

    // The id returned by WriteForm becomes the FormId of each page that uses this form.
    const std::int32_t every_id = document.WriteForm(*every, false, nullptr);
    {
        // Each page records on its own clone, so the second page starts from the form as stored,
        // not from the first page's values.
        std::unique_ptr<FvFedObject> form = every->Clone();
        CDocumentPage page(&temp_files);
        page.FormId = every_id;
        RecordFirstPage(*form, page, temp_files);
        AddedObjects added;
        // The page receives the addresses of the members of `added`, which lives only in this
        // block.
        page.SetObjectList(LayerNamed(*form, "項目").DrawSeq, {&added.text, &added.box});
        document.WritePage(page, false, form.get(), nullptr);
        // Called while `added` still exists, after the page has been written.
        page.ReleaseObjectLists();
    }
    {
        std::unique_ptr<FvFedObject> form = every->Clone();
        CDocumentPage page(&temp_files);
        page.FormId = every_id;
        PageRecorder record(*form, page);
        record.Value(dynamic_cast<FvField&>(Named(*form, "伝票番号")), "3");
        record.Cell(dynamic_cast<FvList&>(Named(*form, "明細")), 0, 0, "りんご");
        document.WritePage(page, false, form.get(), nullptr);
    }
    // The second form is written after the first two pages, so only the third page refers to it.
    const std::int32_t small_id = document.WriteForm(*small, false, nullptr);
    {
        std::unique_ptr<FvFedObject> form = small->Clone();
        CDocumentPage page(&temp_files);
        page.FormId = small_id;
        PageRecorder record(*form, page);
        record.Value(dynamic_cast<FvField&>(Named(*form, "金額")), "1080");
        document.WritePage(page, false, form.get(), nullptr);
    }

    // Two font descriptors, numbers 0 and 1, which differ in name, the external flag, pitch and
    // family, and type, while both use character set 128.
    CDocumentFonts fonts;
    for (const auto& [number, name, external, pitch, type] :
         {std::tuple{0, "ＭＳ 明朝", 0, 17, 4}, std::tuple{1, "ＭＳ ゴシック", 1, 49, 2}}) {
        auto font = std::make_unique<FvFontDesc>();
        font->FontNo = number;
        font->FontName = name;
        font->ExternFont = external;
        font->CharacterSet = 128;
        font->PitchAndFamily = static_cast<std::uint8_t>(pitch);
        font->FontType = type;
        fonts.push_back(std::move(font));
    }
    document.WriteFontTable(fonts);
    document.Close();
}

}  // namespace fv::testing
