// The drawing-object members through the dispatch interface, as a host
// calls them: accepted and refused values with their result codes and
// messages, on the fixture form.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/automation/automation_strings.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/object_error.h"
#include "engine/automation/tests/fixture_support.h"
#include "engine/automation/tests/test_host.h"
#include "engine/base/units.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_qr.h"
#include "platform/automation/hresult.h"
#include "platform/automation/safe_array.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::automation::Dispatch;
using platform::automation::Ref;
using platform::automation::Variant;
using testing::ErrorOf;
using testing::ObjectNamed;

// Drives the drawing objects of two opened forms through their dispatch interface, as a host
// would, and checks both the result codes and messages a host sees and what the model then holds.
// The fixture holds a host and two forms, and Obj looks each name up on whichever form has it.
// Recorded adds up the value records of both forms, so a test can show that a refused put left no
// trace. Table-driven tests put each case and check the error, the record count and the read-back
// value. The rest cover text conversion, barcode data, lists, direction, pictures, ordering and a
// closed form.
class CXObjectTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so host_ exists before both OpenForm calls that use
    // it; moving host_ below form_ would open the forms through an unbuilt host.
    CXObjectTest()
        : form_(host_.OpenForm(testing::FixtureFormPath())), shapes_(host_.OpenForm(testing::ShapesFormPath())) {}

    // The object of that name on the fixture form, else on the shapes form.
    Ref<CXForm> FormOf(const std::string& name) { return testing::FindObject(*form_->Root(), name) ? form_ : shapes_; }
    // FormOf picks the fixture form when it has the name and the shapes form otherwise; the object
    // comes back as the form's FvObjects item for that name.
    Ref<Dispatch> Obj(const std::string& name) { return FormOf(name)->get("FvObjects", {Variant(name)}).to_dispatch(); }
    FvFedObject& Model() { return *form_->Root(); }
    FvFedObject& Shapes() { return *shapes_->Root(); }
    // Counts the value records of both forms, because a put on a shape changes the shapes form and
    // would be missed by counting only form_.
    std::size_t Recorded() { return form_->Page().ObjectValues.GetCount() + shapes_->Page().ObjectValues.GetCount(); }
    testing::TestHost host_;
    Ref<CXForm> form_;
    Ref<CXForm> shapes_;
};

// One put and its expected outcome; a message of 0 means the description is not checked, as for
// read-only members that raise no message.
struct PutCase {
    const char* object;
    const char* member;
    Variant value;
    std::uint32_t scode;  // 0: accepted
    std::uint32_t message;
};

// For each refused case, the record count and the member's current value are taken first, and
// afterwards both must be unchanged.
TEST_F(CXObjectTest, EveryRefusedPutRaisesItsErrorAndChangesNothing) {
    const Variant too_wide(1.0e9);  // ten kilometres in hundredths of a millimetre
    // The refusals fall into four kinds: kErrInvalidValue for an out-of-range value on a member
    // the object has, kErrNoProperty for a member its kind lacks (TextColor on a box),
    // kErrSetNotSupported for read-only members, and kErrFileNotFound for a missing picture.
    const PutCase cases[] = {
        {"伝票番号", "Text", Variant("abc"), kErrInvalidValue, kMsgText},
        // Where a character stands for itself and no stand-in will do.
        {"伝票番号", "ReplaceCharacter", Variant("\U00020BB7"), kErrInvalidValue, kMsgReplaceCharacter},
        {"商品コード", "Text", Variant("4912345\U00020BB7"), kErrInvalidValue, kMsgData},
        {"枠", "TextColor", Variant(255), kErrNoProperty, kMsgNoProperty},
        {"罫線", "TextColor", Variant(255), kErrNoProperty, kMsgNoProperty},
        {"罫線", "EndColumn", Variant(3), kErrNoProperty, kMsgNoProperty},
        {"行項目", "StartX", Variant(100), kErrNoProperty, kMsgNoProperty},
        {"枠", "Column", Variant(3), kErrNoProperty, kMsgNoProperty},
        {"枠", "FillPattern", Variant(36), kErrInvalidValue, kMsgFillPattern},
        {"枠", "FillPattern", Variant(-1), kErrInvalidValue, kMsgFillPattern},
        {"枠", "LineStyle", Variant(6), kErrInvalidValue, kMsgLineStyle},
        {"枠", "LineWidth", Variant(-1), kErrInvalidValue, kMsgLength},
        {"枠", "Width", too_wide, kErrInvalidValue, kMsgLength},
        {"枠", "StartY", Variant(-1.0e9), kErrInvalidValue, kMsgLength},
        {"表題", "Alignment", Variant(4), kErrInvalidValue, kMsgAlignment},
        {"行項目", "Alignment", Variant(3), kErrInvalidValue, kMsgAlignment},
        {"行項目", "VerticalAlignment", Variant(1), kErrInvalidValue, kMsgVerticalAlignment},
        {"表題", "VerticalAlignment", Variant(3), kErrInvalidValue, kMsgVerticalAlignment},
        {"表題", "HanFontHeight", Variant(0), kErrInvalidValue, kMsgFontSize},
        {"表題", "ZenFontWidth", Variant(-1), kErrInvalidValue, kMsgFontSize},
        {"表題", "ZenFontHeight", Variant(400000), kErrInvalidValue, kMsgFontSize},
        {"表題", "ZenFontName", Variant("存在しない書体"), kErrInvalidValue, kMsgBadFontName},
        {"伝票番号", "ReplaceCharacter", Variant("ab"), kErrInvalidValue, kMsgReplaceCharacter},
        {"伝票番号", "ReplaceCharacter", Variant("＊"), kErrInvalidValue, kMsgReplaceCharacter},
        {"表題", "ReplaceCharacter", Variant("*"), kErrNoProperty, kMsgNoProperty},
        {"伝票番号", "Format", Variant(""), kErrInvalidValue, kMsgFormatMask},
        {"行項目", "CharacterRatio", Variant(2), kErrInvalidValue, kMsgCharacterRatio},
        {"表題", "CharacterRatio", Variant(1), kErrNoProperty, kMsgNoProperty},
        {"表題", "Angle", Variant(1), kErrInvalidValue, kMsgAngle},
        {"表題", "Direction", Variant(4), kErrInvalidValue, kMsgDirection},
        {"表題", "UnderLine", Variant(8), kErrInvalidValue, kMsgDecorateLine},
        {"表題", "DeleteLine", Variant(-1), kErrInvalidValue, kMsgDecorateLine},
        {"表題", "TextEffects", Variant(6), kErrInvalidValue, kMsgTextEffects},
        {"罫線", "StartArrowType", Variant(6), kErrInvalidValue, kMsgStartArrowType},
        {"罫線", "EndArrowType", Variant(6), kErrInvalidValue, kMsgEndArrowType},
        {"罫線", "StartArrowExtent", Variant(3), kErrInvalidValue, kMsgStartArrowExtent},
        {"罫線", "EndArrowExtent", Variant(3), kErrInvalidValue, kMsgEndArrowExtent},
        {"罫線", "StartArrowLength", Variant(3), kErrInvalidValue, kMsgStartArrowLength},
        {"罫線", "EndArrowLength", Variant(3), kErrInvalidValue, kMsgEndArrowLength},
        {"商品コード", "FillColor", Variant(255), kErrNoProperty, kMsgNoProperty},
        {"商品コード", "BarWidth", Variant(0), kErrInvalidValue, kMsgBarWidth},
        {"商品コード", "AdjustType", Variant(4), kErrInvalidValue, kMsgAdjustType},
        {"枠", "BarcodeColor", Variant(255), kErrNoProperty, kMsgNoProperty},
        {"行項目", "Direction", Variant(0), kErrSetNotSupported, 0},
        {"明細", "Direction", Variant(0), kErrSetNotSupported, 0},
        {"写真", "FileName", Variant("無い.png"), kErrFileNotFound, kMsgImageNotFound},
        {"枠", "FileName", Variant(""), kErrNoProperty, kMsgNoProperty},
        {"弧", "ArcType", Variant(3), kErrInvalidValue, kMsgArcType},
        {"多角", "PolyType", Variant(4), kErrInvalidValue, kMsgPolyType},
        {"円", "RadiusX", Variant(-1), kErrInvalidValue, kMsgLength},
        {"円", "CenterX", Variant(-1.0e9), kErrInvalidValue, kMsgLength},
        {"円", "ArcType", Variant(0), kErrNoProperty, kMsgNoProperty},
        {"多角", "PolyCount", Variant(3), kErrSetNotSupported, 0},
        {"枠", "Name", Variant("新しい名前"), kErrSetNotSupported, 0},
        {"枠", "ObjectType", Variant(1), kErrSetNotSupported, 0},
        {"商品コード", "BarcodeType", Variant(1), kErrSetNotSupported, 0},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.object) + "." + c.member;
        SCOPED_TRACE(where);
        const std::size_t before = Recorded();
        Ref<Dispatch> object = Obj(c.object);
        // Reading a member the object lacks throws, so such cases keep an empty Variant as their
        // old value.
        const Variant old = [&] {
            try {
                return object->get(c.member);
            } catch (const std::exception&) {
                return Variant();
            }
        }();
        // ErrorOf runs the put and turns whatever it raises into a result code, a message id and a
        // description; with no error the code is 0.
        const auto error = ErrorOf([&] { object->put(c.member, c.value); });
        EXPECT_EQ(error.scode, c.scode);
        // Description is compared with the loaded string text, not with the message id.
        if (c.message != 0) {
            EXPECT_EQ(error.description, LoadAutomationString(c.message));
        }
        if (c.scode == 0) continue;
        // Sums both forms, so a refused put on a shape is also shown to have recorded nothing.
        EXPECT_EQ(Recorded(), before);
        // For members the object lacks, get throws again and the value check is skipped rather
        // than failing the case.
        try {
            EXPECT_TRUE(object->get(c.member) == old);
        } catch (const std::exception&) {}
    }
}

// Each value is put, must raise nothing, and must read back in the host's own terms; the model
// checks at the end show that several of these are stored under a different encoding or unit.
TEST_F(CXObjectTest, AcceptedValuesReadBackAsTheHostGaveThem) {
    const PutCase cases[] = {
        {"お客様", "Text", Variant("山田花子"), 0, 0},
        {"枠", "FillPattern", Variant(14), 0, 0},
        {"枠", "FillPattern", Variant(35), 0, 0},
        {"枠", "LineStyle", Variant(5), 0, 0},
        {"枠", "LineWidth", Variant(50), 0, 0},
        {"枠", "StartX", Variant(-100), 0, 0},
        {"枠", "Width", Variant(12345), 0, 0},
        {"枠", "Visible", Variant(false), 0, 0},
        {"枠", "Transparent", Variant(true), 0, 0},
        {"枠", "FillColor", Variant(0x00336699), 0, 0},
        {"枠", "LineColor", Variant(0x00FF0000), 0, 0},
        {"弧", "ArcType", Variant(1), 0, 0},
        {"弧", "StartAngle", Variant(4500), 0, 0},
        {"多角", "PolyType", Variant(0), 0, 0},
        {"円", "RadiusX", Variant(300), 0, 0},
        {"円", "CenterY", Variant(-20), 0, 0},
        {"表題", "Alignment", Variant(3), 0, 0},
        {"表題", "VerticalAlignment", Variant(1), 0, 0},
        {"表題", "TextColor", Variant(0x000000FF), 0, 0},
        {"表題", "HanFontHeight", Variant(370), 0, 0},  // 10.5 pt in hundredths of a millimetre
        {"表題", "ZenFontWidth", Variant(0), 0, 0},
        {"表題", "ZenFontName", Variant("ＭＳ ゴシック"), 0, 0},
        {"表題", "HanFontName", Variant("IPAexGothic"), 0, 0},
        {"伝票番号", "ReplaceCharacter", Variant(""), 0, 0},
        {"伝票番号", "ReplaceCharacter", Variant("*"), 0, 0},
        {"表題", "Angle", Variant(-2), 0, 0},
        {"表題", "UnderLine", Variant(6), 0, 0},
        {"表題", "TextEffects", Variant(2), 0, 0},
        {"行項目", "CharacterRatio", Variant(1), 0, 0},
        {"表題", "Bold", Variant(true), 0, 0},
        {"表題", "MarginLeft", Variant(200), 0, 0},
        {"伝票番号", "BeforeString", Variant("￥"), 0, 0},
        {"伝票番号", "AfterString", Variant("円"), 0, 0},
        {"伝票番号", "URL", Variant("https://example.jp/a"), 0, 0},
        {"伝票番号", "Format", Variant("9999999"), 0, 0},
        {"行項目", "Column", Variant(3), 0, 0},
        {"行項目", "Row", Variant(2), 0, 0},
        {"行項目", "ColumnWidth", Variant(12), 0, 0},
        {"行項目", "Alignment", Variant(2), 0, 0},
        {"罫線", "StartArrowType", Variant(3), 0, 0},
        {"罫線", "EndArrowExtent", Variant(2), 0, 0},
        {"罫線", "StartArrowLength", Variant(0), 0, 0},
        {"商品コード", "BarcodeColor", Variant(0x00112233), 0, 0},
        {"商品コード", "AdjustType", Variant(3), 0, 0},
        {"商品コード", "BarWidth", Variant(2), 0, 0},
        {"商品コード", "StandardSize", Variant(false), 0, 0},
    };
    for (const auto& c : cases) {
        const std::string where = std::string(c.object) + "." + c.member;
        SCOPED_TRACE(where);
        Ref<Dispatch> object = Obj(c.object);
        const auto error = ErrorOf([&] { object->put(c.member, c.value); });
        ASSERT_EQ(error.scode, 0u) << error.description;
        const Variant back = object->get(c.member);
        // Compares in the kind the host gave: booleans as booleans, strings as text, everything
        // else as a 32-bit integer.
        if (c.value.type() == platform::automation::VT_BOOL)
            EXPECT_EQ(back.to_bool(), c.value.to_bool());
        else if (c.value.type() == platform::automation::VT_BSTR)
            EXPECT_EQ(back.to_string(), c.value.to_string());
        else
            EXPECT_EQ(back.to_i4(), c.value.to_i4());
    }
    // What the model holds behind the enumerations and units.
    EXPECT_EQ(ObjectNamed<FvBox>(Model(), "枠").FillPattern, 121);
    // Width 12345 in hundredths of a millimetre is held in form units, converted by the same
    // UnitToFormUnits call the getter must undo.
    EXPECT_EQ(ObjectNamed<FvBox>(Model(), "枠").Width, UnitToFormUnits(12345, kUnitMm100, true));
    // Host alignment 3 is held as 4, so the getter maps it back to 3.
    EXPECT_EQ(ObjectNamed<FvText>(Model(), "表題").Alignment, 4);
    // Host ArcType 1 is held as 2 and host PolyType 0 as 2, on the shapes form.
    EXPECT_EQ(ObjectNamed<FvArc>(Shapes(), "弧").ArcType, 2);
    EXPECT_EQ(ObjectNamed<FvPolygon>(Shapes(), "多角").PolyType, 2);
    // PolyCount is unchanged by the refused put of 3 and by the PolyType change.
    EXPECT_EQ(Obj("多角")->get("PolyCount").to_i4(), 3);
    // A Zen font name sets a font number in the model; after the Han name put here, HanFontNo
    // holds -1.
    EXPECT_EQ(ObjectNamed<FvText>(Model(), "表題").ZenFontNo, 1);
    EXPECT_EQ(ObjectNamed<FvText>(Model(), "表題").HanFontNo, -1);
    // The host's Angle of -2 is held as 18000 in the model.
    EXPECT_EQ(ObjectNamed<FvText>(Model(), "表題").Angle, 18000);
    // Column 3 places StartX at three times the per-column step of 144000 form units, and
    // ColumnWidth 12 sets Width to twelve such steps.
    EXPECT_EQ(ObjectNamed<FvData>(Model(), "行項目").StartX, 3 * 144000);
    EXPECT_EQ(ObjectNamed<FvData>(Model(), "行項目").Width, 12 * 144000);
}

// A text the host holds beyond code page 932 is taken as it prints, on
// every member that sets a text: composed, invisible characters dropped,
// each other character beyond the code page one stand-in.
TEST_F(CXObjectTest, TextBeyondTheCodePageIsTakenAsItPrints) {
    // Each pair is the text the host gives and the text it reads back: a joined emoji family
    // becomes one "?", a kana with a separate voiced mark is composed into one kana, a variation
    // selector vanishes, and an accented "e" becomes "?" while the no-break space and the dash map
    // to characters the code page has.
    const std::pair<const char*, const char*> texts[] = {
        {"\U00020BB7田花子", "?田花子"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467様", "?様"},
        {"カ\u3099ーヘ\u3099ラ", "ガーベラ"},
        {"葛\U000E0100飾", "葛飾"},
        {"Cafe\u0301\u00A010\u201320", "Caf? 10―20"},
    };
    Ref<Dispatch> field = Obj("お客様");
    Ref<Dispatch> note = Obj("備考");
    Ref<Dispatch> title = Obj("表題");
    Ref<Dispatch> list = Obj("明細");
    // A cell object for row 0, column 1 of the list; a put through it must reach the same model
    // cell as ListText does.
    Ref<Dispatch> cell = list->get("FvListCell", {Variant(0), Variant(1)}).to_dispatch();
    // Held by reference so each put's effect on the model cells can be read directly.
    auto& cells = ObjectNamed<FvList>(Model(), "明細");
    for (const auto& [given, printed] : texts) {
        SCOPED_TRACE(printed);
        // The plain field, the note and the title must all give the same conversion.
        for (Ref<Dispatch> object : {field, note, title}) {
            EXPECT_EQ(ErrorOf([&] { object->put("Text", Variant(given)); }).scode, 0u);
            EXPECT_EQ(object->get("Text").to_string(), printed);
        }
        // ListText with indexes (0, 0) writes model cell (0, 0); the cell object below writes (0,
        // 1).
        EXPECT_EQ(ErrorOf([&] { list->put("ListText", {Variant(0), Variant(0)}, Variant(given)); }).scode, 0u);
        EXPECT_EQ(cells.GetCell(0, 0)->Value, printed);
        cell->put("Text", Variant(given));
        EXPECT_EQ(cells.GetCell(0, 1)->Value, printed);
    }
}

// A number put into Text is stored as its shortest text: 1.5 gives "1.5", 2.0 gives "2", and the
// integer -40 gives "-40".
TEST_F(CXObjectTest, TextOfNumbersIsWrittenWithoutTrailingZeros) {
    Ref<Dispatch> note = Obj("備考");
    note->put("Text", Variant(1.5));
    EXPECT_EQ(note->get("Text").to_string(), "1.5");
    note->put("Text", Variant(2.0));
    EXPECT_EQ(note->get("Text").to_string(), "2");
    note->put("Text", Variant(std::int32_t{-40}));
    EXPECT_EQ(note->get("Text").to_string(), "-40");
}

// Both names read and write one value, though each keeps its own dispatch id, 36 and 97.
TEST_F(CXObjectTest, WordlapAndWordwrapAreOneProperty) {
    Ref<Dispatch> note = Obj("備考");
    note->put("Wordlap", Variant(false));
    EXPECT_FALSE(note->get("Wordwrap").to_bool());
    note->put("Wordwrap", Variant(true));
    EXPECT_TRUE(note->get("Wordlap").to_bool());
    EXPECT_EQ(note->id_of_name("Wordlap"), 36);
    EXPECT_EQ(note->id_of_name("Wordwrap"), 97);
}

// The ObjectType code of each kind of object on the fixture forms; both barcodes give 7, and both
// the plain and the macro PDF417 give 13.
TEST_F(CXObjectTest, ObjectTypeOfEveryKind) {
    const std::pair<const char*, int> kinds[] = {
        {"罫線", 1},  {"枠", 2},         {"表題", 0},       {"伝票番号", 8}, {"備考", 12},  {"明細", 9},
        {"写真", 10}, {"商品コード", 7}, {"部品コード", 7}, {"PDF1", 13},    {"PDF親", 13}, {"QR1", 14},
    };
    for (const auto& [name, type] : kinds) EXPECT_EQ(Obj(name)->get("ObjectType").to_i4(), type) << name;
}

// A leading "\F1" in Code 128 text is stored as the single byte 0xF1, while "A\F1" is kept as
// typed.
TEST_F(CXObjectTest, BarcodeDataTakesCode128EscapesAndByteArrays) {
    Ref<Dispatch> code128 = Obj("配送コード");
    code128->put("Text", Variant("\\F1ABC"));
    EXPECT_EQ(ObjectNamed<FvBarcode>(Model(), "配送コード").Data,
              "\xF1"
              "ABC");
    code128->put("Text", Variant("A\\F1"));
    EXPECT_EQ(ObjectNamed<FvBarcode>(Model(), "配送コード").Data, "A\\F1");

    Ref<Dispatch> jan = Obj("商品コード");
    // Thirteen digit bytes put as a byte array read back as a byte array of 13, so the variant
    // kind the host used is kept.
    const std::uint8_t digits[] = {'4', '9', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '4'};
    jan->put("Text", Variant::bytes(digits));
    const Variant back = jan->get("Text");
    ASSERT_EQ(back.type(), platform::automation::VT_ARRAY | platform::automation::VT_UI1);
    EXPECT_EQ(back.array()->bytes().size(), 13u);
    jan->put("Text", Variant("4912345678904"));
    EXPECT_EQ(jan->get("Text").to_string(), "4912345678904");

    // The check follows the change: refused data stay set and recorded.
    auto& model = ObjectNamed<FvBarcode>(Model(), "商品コード");
    // "12" is too short for this symbol and "491234567890A" has a letter; each raises its message,
    // yet the data stay in the model.
    EXPECT_EQ(ErrorOf([&] { jan->put("Text", Variant("12")); }).message, kMsgBarcodeLength);
    EXPECT_EQ(model.Data, "12");
    EXPECT_EQ(ErrorOf([&] { jan->put("Text", Variant("491234567890A")); }).message, kMsgBarcodeCharacter);
    EXPECT_EQ(model.Data, "491234567890A");
    // A value record keyed by the barcode's SeqNo exists after the refused puts, showing that the
    // change was recorded.
    EXPECT_NE(form_->Page().ObjectValues.Lookup({model.SeqNo, 3050, 0, 0}), nullptr);
}

// A JAN symbol takes BarSize index 7 but not 8, 9 or -1; a box has no BarSize; the Code 39 symbol
// stops at index 4, and Code 128 accepts index 7.
TEST_F(CXObjectTest, BarSizeIndexesFollowTheSymbology) {
    Ref<Dispatch> jan = Obj("商品コード");
    jan->put("BarSize", {Variant(7)}, Variant(3));
    EXPECT_EQ(jan->get("BarSize", {Variant(7)}).to_i4(), 3);
    EXPECT_EQ(ObjectNamed<FvBarcode>(Model(), "商品コード").BarSize[7], 3);
    for (int bad : {8, -1, 9}) {
        const auto error = ErrorOf([&] { jan->get("BarSize", {Variant(bad)}); });
        EXPECT_EQ(error.scode, kErrIndexRange) << bad;
        EXPECT_EQ(error.message, kMsgIndexRange) << bad;
    }
    EXPECT_EQ(ErrorOf([&] { Obj("枠")->get("BarSize", {Variant(0)}); }).message, kMsgNoProperty);
    // Code 39 has five bar sizes, Code 128 eight.
    EXPECT_EQ(ErrorOf([&] { Obj("部品コード")->get("BarSize", {Variant(5)}); }).message, kMsgIndexRange);
    EXPECT_EQ(ErrorOf([&] { Obj("部品コード")->get("BarSize", {Variant(4)}); }).scode, 0u);
    EXPECT_EQ(ErrorOf([&] { Obj("配送コード")->put("BarSize", {Variant(7)}, Variant(2)); }).scode, 0u);
}

// The list is 2 columns by 2 rows, so index 2 and index -1 are out of range.
TEST_F(CXObjectTest, ListTextAndCellsAreBoundByTheListSize) {
    Ref<Dispatch> list = Obj("明細");
    list->put("ListText", {Variant(0), Variant(1)}, Variant("ばら"));
    EXPECT_EQ(list->get("ListText", {Variant(0), Variant(1)}).to_string(), "ばら");
    EXPECT_EQ(ObjectNamed<FvList>(Model(), "明細").GetCell(0, 1)->Value, "ばら");
    EXPECT_EQ(list->get("ListColumns").to_i4(), 2);
    EXPECT_EQ(list->get("ListRows").to_i4(), 2);
    EXPECT_EQ(ErrorOf([&] { list->get("ListText", {Variant(2), Variant(0)}); }).message, kMsgIndexRange);
    EXPECT_EQ(ErrorOf([&] { list->put("ListText", {Variant(0), Variant(-1)}, Variant("x")); }).message, kMsgIndexRange);
    // "abc" into cell (1, 0) is refused with the same text message as the slip number's Text.
    EXPECT_EQ(ErrorOf([&] { list->put("ListText", {Variant(1), Variant(0)}, Variant("abc")); }).message, kMsgText);
    EXPECT_EQ(ErrorOf([&] { Obj("表題")->get("ListText", {Variant(0), Variant(0)}); }).message, kMsgNoProperty);
    EXPECT_EQ(ErrorOf([&] { Obj("枠")->get("FvListCell", {Variant(0), Variant(0)}); }).message, kMsgNoProperty);
    const Variant cell = list->get("FvListCell", {Variant(1), Variant(1)});
    ASSERT_EQ(cell.type(), platform::automation::VT_DISPATCH);
    // The cell object reports the indexes it was fetched with.
    EXPECT_EQ(cell.to_dispatch()->get("Column").to_i4(), 1);
    EXPECT_EQ(cell.to_dispatch()->get("Row").to_i4(), 1);
}

// Host direction 1 is held as 3 and leaves the rectangle unchanged; host 2 is held as 2 and moves
// the anchor to left + Height, keeping the top.
TEST_F(CXObjectTest, DirectionKeepsTheObjectOnItsRectangle) {
    Ref<Dispatch> title = Obj("表題");
    auto& text = ObjectNamed<FvText>(Model(), "表題");
    const Rect before = text.GetRect(false);
    title->put("Direction", Variant(1));  // right to left: upside down
    EXPECT_EQ(title->get("Direction").to_i4(), 1);
    EXPECT_EQ(text.Direction, 3);
    EXPECT_EQ(text.GetRect(false), before);
    title->put("Direction", Variant(2));  // top to bottom
    EXPECT_EQ(text.Direction, 2);
    EXPECT_EQ(text.StartX, before.left + text.Height);
    EXPECT_EQ(text.StartY, before.top);
}

// A QR symbol is square, so putting Width sets Height to the same converted value.
TEST_F(CXObjectTest, WidthOfAQRSymbolSetsItsHeight) {
    Ref<Dispatch> qr = Obj("QR1");
    qr->put("Width", Variant(2000));
    const std::int32_t expected = UnitToFormUnits(2000, kUnitMm100, true);
    EXPECT_EQ(ObjectNamed<FvQR>(Model(), "QR1").Height, expected);
    EXPECT_EQ(ObjectNamed<FvQR>(Model(), "QR1").Width, expected);
}

// A bare file name is looked up in the host's picture folder and read back as the full path; a
// file that is not a picture is refused, and an empty name clears the picture.
TEST_F(CXObjectTest, PictureFilesAreFoundInThePictureFolder) {
    testsupport::TempDir dir("automation-pictures");
    host_.image_directory = dir.path().string();
    // A whole 1 × 1 picture.
    const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                                 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
                                 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
                                 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The bytes are written exactly as given, in binary mode, so nothing is translated on the way
    // to disk.
    std::ofstream(dir.path() / "logo.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    std::ofstream(dir.path() / "note.txt") << "not a picture";
    Ref<Dispatch> photo = Obj("写真");
    photo->put("FileName", Variant("logo.png"));
    EXPECT_EQ(photo->get("FileName").to_string(), (dir.path() / "logo.png").string());
    const auto error = ErrorOf([&] { photo->put("FileName", Variant("note.txt")); });
    EXPECT_EQ(error.scode, kErrImageFormat);
    EXPECT_EQ(error.message, kMsgImageFormat);
    photo->put("FileName", Variant(""));
    EXPECT_EQ(photo->get("FileName").to_string(), "");
}

// A string for a boolean gives DISP_E_TYPEMISMATCH, a null for a length gives some error, and an
// unknown member gives DISP_E_UNKNOWNNAME; none of them record anything.
TEST_F(CXObjectTest, WrongVariantKindsAndUnknownNamesAreRefused) {
    Ref<Dispatch> box = Obj("枠");
    EXPECT_EQ(ErrorOf([&] { box->put("Visible", Variant("たぶん")); }).scode,
              static_cast<std::uint32_t>(platform::automation::DISP_E_TYPEMISMATCH));
    EXPECT_EQ(ErrorOf([&] { box->put("StartX", Variant::null()); }).scode != 0, true);
    EXPECT_EQ(ErrorOf([&] { box->get("NoSuchMember"); }).scode,
              static_cast<std::uint32_t>(platform::automation::DISP_E_UNKNOWNNAME));
    EXPECT_EQ(Recorded(), 0u);
}

// MoveTop on the object already last in layer 0 is a no-op that records nothing; moving 罫線 makes
// it last and records one change.
TEST_F(CXObjectTest, MoveTopOnTheLastObjectRecordsNothing) {
    auto& layer = *Model().Layers[0];
    const std::string last = layer.Objects.back()->Name;
    Obj(last)->call("MoveTop");
    EXPECT_EQ(Recorded(), 0u);
    Obj("罫線")->call("MoveTop");
    EXPECT_EQ(layer.Objects.back()->Name, "罫線");
    // After the move, the form's FvObjects count must still equal the objects of layers 0 and 1
    // together.
    EXPECT_EQ(Recorded(), 1u);
    // The form's collection follows the new order.
    EXPECT_EQ(form_->get("FvObjects").to_dispatch()->get("Count").to_i4(),
              static_cast<std::int32_t>(layer.Objects.size() + Model().Layers[1]->Objects.size()));
}

// After Close, every get and put on an object taken earlier raises kErrFormClosed with its
// message.
TEST_F(CXObjectTest, AClosedFormRefusesEveryMember) {
    Ref<Dispatch> box = Obj("枠");
    form_->call("Close");
    for (const char* member : {"Name", "Text", "Visible", "StartX", "ObjectType"}) {
        const auto error = ErrorOf([&] { box->get(member); });
        EXPECT_EQ(error.scode, kErrFormClosed) << member;
        EXPECT_EQ(error.message, kMsgFormClosed) << member;
    }
    EXPECT_EQ(ErrorOf([&] { box->put("Visible", Variant(true)); }).message, kMsgFormClosed);
}

}  // namespace
}  // namespace fv
