/*
 * Tests the functions that change a loaded fixture form and record each change on a CDocumentPage.
 * The changes covered are field values, property changes, list cell texts, order moves of objects
 * and layers, form and layer settings, and clearing all fields. Each call alters the live form and
 * adds or replaces an entry in the page's value maps, keyed by sequence number, code, column and
 * row. The last test writes the page into a document file and reads it back, showing the record
 * rebuilds what the live form shows.
 */
#include "engine/automation/form_changes.h"

#include <gtest/gtest.h>

#include "engine/automation/object_error.h"
#include "engine/automation/tests/fixture_support.h"
#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/document/tests/document_test_support.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using testing::ErrorOf;
using testing::ObjectNamed;

class FormChangesTest : public ::testing::Test {
protected:
    // form_ is a reference into document_, so document_ must be built first. The order the members
    // are declared in ensures that.
    FormChangesTest() : document_(testing::LoadFixture()), form_(*document_->GetRoot()) {}

    // The key mirrors how changes are recorded: the object's SeqNo, the code, then column and row,
    // which are 0 outside lists. Returns nullptr when nothing is recorded.
    const CFieldValue* Recorded(std::int32_t id, std::int32_t code, std::int16_t column = 0, std::int16_t row = 0) {
        return page_.ObjectValues.Lookup({id, code, column, row});
    }
    // A missing entry becomes "(none)", so a failed check prints it instead of crashing. A present
    // entry must hold a string.
    static std::string TextOf(const CFieldValue* value) {
        return value ? std::get<std::string>(value->Change->value) : std::string("(none)");
    }
    std::vector<FvObject*> AllObjects() {
        std::vector<FvObject*> objects;
        for (const auto& layer : form_.Layers)
            for (const auto& object : layer->Objects) objects.push_back(object.get());
        return objects;
    }

    CTempFileList temp_files_;
    std::unique_ptr<CFvDrawDoc> document_;
    FvFedObject& form_;
    // page_ is handed temp_files_, which is declared earlier and so already built.
    CDocumentPage page_{&temp_files_};
};

TEST_F(FormChangesTest, AFieldValueIsRecordedOnceAndALaterOneReplacesIt) {
    auto& customer = ObjectNamed<FvData>(form_, "お客様");
    // Writing the same value twice leaves one entry. A different value then replaces that entry
    // rather than adding a second one.
    SetFieldValue(page_, customer, "山田花子");
    SetFieldValue(page_, customer, "山田花子");
    EXPECT_EQ(page_.ObjectValues.GetCount(), 1u);
    SetFieldValue(page_, customer, "佐藤");
    EXPECT_EQ(page_.ObjectValues.GetCount(), 1u);
    EXPECT_EQ(TextOf(Recorded(customer.SeqNo, 1001)), "佐藤");
    EXPECT_EQ(customer.Value, "佐藤");
}

TEST_F(FormChangesTest, APropertyTheObjectLacksIsRefusedAndNothingIsRecorded) {
    auto& box = ObjectNamed<FvBox>(form_, "枠");
    const auto error = ErrorOf([&] { SetFieldValue(page_, box, "x"); });
    EXPECT_EQ(error.scode, kErrNoProperty);
    EXPECT_EQ(error.message, kMsgNoProperty);
    EXPECT_EQ(error.description, "有効なﾌﾟﾛﾊﾟﾃｨではありません。");
    // The same refusal comes through ApplyObjectChange when it is called directly with a property
    // the box lacks.
    EXPECT_EQ(ErrorOf([&] { ApplyObjectChange(page_, 35, box, CPropertyMap(35, std::string("x"))); }).message,
              kMsgNoProperty);
    EXPECT_TRUE(page_.ObjectValues.IsEmpty());
}

TEST_F(FormChangesTest, AValueOnTheWholeListReplacesWhatSingleCellsHadForThatProperty) {
    auto& list = ObjectNamed<FvList>(form_, "明細");
    FvData& cell = *list.GetCell(1, 0);
    ApplyObjectChange(page_, 7, cell, CPropertyMap(7, std::int32_t{0x0000FF}));
    ApplyObjectChange(page_, 1, cell, CPropertyMap(1, std::int32_t{0x00FF00}));
    ASSERT_NE(Recorded(cell.SeqNo, 7), nullptr);
    // Setting the property on the whole list removes the cell's own entry for that code only. The
    // cell's entry for code 1 stays, and the cell shows the list's colour.
    ApplyObjectChange(page_, 7, list, CPropertyMap(7, std::int32_t{0xFF0000}));
    EXPECT_EQ(Recorded(cell.SeqNo, 7), nullptr);
    EXPECT_NE(Recorded(cell.SeqNo, 1), nullptr);  // another property stays
    ASSERT_NE(Recorded(list.SeqNo, 7), nullptr);
    EXPECT_EQ(list.GetCell(1, 0)->FillColor, 0xFF0000u);
}

TEST_F(FormChangesTest, CellTextsAreRecordedUnderTheListWithTheirAddress) {
    auto& list = ObjectNamed<FvList>(form_, "明細");
    SetCellText(page_, list, 1, 0, "1,200");
    SetCellText(page_, list, 0, 1, "りんご:赤");
    // The text is recorded under the list's SeqNo with the cell's address, prefixed as
    // column:row:. A colon inside the text is kept whole.
    EXPECT_EQ(TextOf(Recorded(list.SeqNo, 125, 1, 0)), "1:0:1,200");
    EXPECT_EQ(TextOf(Recorded(list.SeqNo, 125, 0, 1)), "0:1:りんご:赤");
    // Column 5, row 5 is outside the list, so no entry is added and the count stays 2.
    SetCellText(page_, list, 5, 5, "no cell");
    EXPECT_EQ(page_.ObjectValues.GetCount(), 2u);
}

TEST_F(FormChangesTest, OrderMovesCarrySequenceNumbersAndAMoveInPlaceRecordsNothing) {
    FvLayer& layer = *form_.Layers[0];
    FvObject* first = layer.Objects.front().get();
    FvObject* last = layer.Objects.back().get();
    std::uint32_t sequence = 0;
    // The last object is already last and the first is already first, so neither move changes the
    // order. Nothing is recorded and no sequence number is used.
    MoveObjectInLayer(page_, *last, true, sequence);
    MoveObjectInLayer(page_, *first, false, sequence);
    EXPECT_TRUE(page_.ObjectValues.IsEmpty());
    EXPECT_EQ(sequence, 0u);

    // Each real move takes the next sequence number. first goes to the back with 0. last then goes
    // behind it with 1, leaving first next to last and sequence at 2.
    MoveObjectInLayer(page_, *first, true, sequence);
    MoveObjectInLayer(page_, *last, true, sequence);
    EXPECT_EQ(layer.Objects.back().get(), last);
    EXPECT_EQ(layer.Objects[layer.Objects.size() - 2].get(), first);
    EXPECT_EQ(std::get<std::int32_t>(Recorded(first->SeqNo, 1005)->Change->value), 0);
    EXPECT_EQ(std::get<std::int32_t>(Recorded(last->SeqNo, 1005)->Change->value), 1);
    EXPECT_EQ(sequence, 2u);

    // The layer move takes the next number, 2. The first layer, 本文, ends last, and the move is
    // recorded in LayerValues rather than ObjectValues.
    MoveLayerInForm(page_, form_, *form_.Layers[0], true, sequence);
    EXPECT_EQ(form_.Layers.back()->Name, "本文");
    EXPECT_EQ(std::get<std::int32_t>(page_.LayerValues.Lookup({0, 1003, 0, 0})->Change->value), 2);
}

TEST_F(FormChangesTest, WhenTheSequenceRunsOutAMoveIsRefusedAndTheOrderStays) {
    FvLayer& layer = *form_.Layers[0];
    FvObject* first = layer.Objects.front().get();
    // At 0xFFFFFFFF no sequence number is left. The move is refused before it happens, so both the
    // order and the record stay as they were.
    std::uint32_t sequence = 0xFFFFFFFF;
    const auto error = ErrorOf([&] { MoveObjectInLayer(page_, *first, true, sequence); });
    EXPECT_EQ(error.scode, kErrBadCall);
    EXPECT_EQ(error.message, kMsgNoMoreOrder);
    EXPECT_EQ(layer.Objects.front().get(), first);
    EXPECT_TRUE(page_.ObjectValues.IsEmpty());
}

TEST_F(FormChangesTest, ClearingEmptiesEveryFieldKindAndRestoresDesignFormats) {
    auto& number = ObjectNamed<FvData>(form_, "伝票番号");
    auto& note = ObjectNamed<FvTextField>(form_, "備考");
    auto& list = ObjectNamed<FvList>(form_, "明細");
    auto& barcode = ObjectNamed<FvBarcode>(form_, "商品コード");
    auto& pdf = ObjectNamed<FvPdf417>(form_, "PDF1");
    auto& qr = ObjectNamed<FvQR>(form_, "QR1");
    auto& title = ObjectNamed<FvText>(form_, "表題");
    // Values and design-time changes are set on each kind of field, plus a colour on a text that
    // is not a field, so the clear can be checked kind by kind.
    SetFieldValue(page_, number, "12");
    ApplyObjectChange(page_, 38, number, CPropertyMap(38, std::string("9999999")));
    SetFieldValue(page_, note, "備考欄");
    SetCellText(page_, list, 1, 1, "300");
    ApplyObjectChange(page_, 38, *list.GetCell(1, 1), CPropertyMap(38, std::string("9999")));
    ApplyObjectChange(page_, 3050, barcode, CPropertyMap(3050, CByteBuffer(std::string_view("4912345678904"))));
    ApplyObjectChange(page_, 3019, pdf, CPropertyMap(3019, CByteBuffer(std::string_view("pdf"))));
    ApplyObjectChange(page_, 3106, qr, CPropertyMap(3106, CByteBuffer(std::string_view("qr"))));
    ApplyObjectChange(page_, 1, title, CPropertyMap(1, std::int32_t{0x0000FF}));

    // Data and text fields, list cells, barcodes, PDF417 and QR objects are emptied, and a changed
    // format goes back to the design format.
    ClearAllFields(page_, AllObjects());

    EXPECT_EQ(number.Value, "");
    EXPECT_EQ(number.Format, "ZZZZZZ9");
    EXPECT_EQ(note.Value, "");
    EXPECT_EQ(list.GetCell(1, 1)->Value, "");
    EXPECT_EQ(list.GetCell(1, 1)->Format, "ZZZZZZ9");
    EXPECT_TRUE(barcode.Data.empty());
    EXPECT_EQ(pdf.Data.GetSize(), 0u);
    EXPECT_EQ(qr.Data.GetSize(), 0u);
    EXPECT_EQ(title.TextColor, 0x0000FFu);  // not a field: what the host set stays
    // The empty values are recorded like any other.
    EXPECT_EQ(TextOf(Recorded(number.SeqNo, 1001)), "");
    EXPECT_EQ(TextOf(Recorded(number.SeqNo, 38)), "ZZZZZZ9");
    // The cleared cell records only its column:row: prefix with empty text.
    EXPECT_EQ(TextOf(Recorded(list.SeqNo, 125, 1, 1)), "1:1:");
    EXPECT_NE(Recorded(qr.SeqNo, 3106), nullptr);
}

// A page written into a document and read back shows what the live form
// shows after the same changes.
TEST_F(FormChangesTest, ThePageRecordReadsBackThroughTheDocumentReader) {
    testsupport::TempDir dir("automation-page");
    const std::string path = dir.path() / "page.cid";
    // The clone is taken before any change, so the document stores the form as it was opened, and
    // the page only has to carry the changes.
    std::unique_ptr<FvFedObject> opened = form_.Clone();

    SetFieldValue(page_, ObjectNamed<FvData>(form_, "伝票番号"), "1080");
    SetFieldValue(page_, ObjectNamed<FvData>(form_, "お客様"), "山田");
    // The second value replaces the first, so reading back must show the later one.
    SetFieldValue(page_, ObjectNamed<FvData>(form_, "お客様"), "山田花子");
    SetFieldValue(page_, ObjectNamed<FvTextField>(form_, "備考"), "午前中\r\n玄関先");
    auto& list = ObjectNamed<FvList>(form_, "明細");
    SetCellText(page_, list, 0, 0, "ばら");
    SetCellText(page_, list, 1, 0, "1,200");
    ApplyObjectChange(page_, 1000, ObjectNamed<FvBox>(form_, "枠"), CPropertyMap(1000, std::int32_t{0}));
    ApplyObjectChange(page_, 35, ObjectNamed<FvText>(form_, "表題"), CPropertyMap(35, std::string("納品書")));
    ApplyObjectChange(page_, 7, *list.GetCell(0, 1), CPropertyMap(7, std::int32_t{0x00FFFF}));
    std::uint32_t sequence = 0;
    MoveObjectInLayer(page_, ObjectNamed<FvText>(form_, "表題"), false, sequence);
    MoveLayerInForm(page_, form_, *form_.Layers[0], true, sequence);
    ApplyLayerChange(page_, *form_.Layers[0], CPropertyMap(74, std::int32_t{0}));
    ApplyFormInfoChange(page_, form_, CPropertyMap(517, std::string("。")));

    {
        // The scope closes the writer before the file is opened again for reading.
        CDocumentFile document;
        ASSERT_EQ(document.Create(path), 1);
        // The form is written first, and the id it returns ties the page to that form.
        page_.FormId = document.WriteForm(*opened, false, nullptr);
        document.WritePage(page_, false, &form_, nullptr);
        document.Close();
    }
    CDocumentFile document;
    ASSERT_EQ(document.Open(path), 1);
    CDocumentPage read(&temp_files_);
    document.ReadPage(read, 1);
    ASSERT_NE(read.PageForm, nullptr);
    // ApplyValues replays the recorded changes onto the page's own copy of the form, which the
    // checks then compare with the live form.
    read.ApplyValues();
    testing::ExpectSamePageState(form_, *read.PageForm, "page 1");
    EXPECT_EQ(ObjectNamed<FvData>(*read.PageForm, "お客様").Value, "山田花子");
    EXPECT_EQ(ObjectNamed<FvList>(*read.PageForm, "明細").GetCell(0, 1)->FillColor, 0x00FFFFu);
    EXPECT_EQ(read.PageForm->FormInfo->KinsokuString, "。");
    // After the layer move, the layer that was second is now first, and the layer change at 759
    // hid it from printing.
    EXPECT_EQ(read.PageForm->Layers[0]->Name, "升目");
    EXPECT_EQ(read.PageForm->Layers[0]->VisibleAtPrint, 0);
}

}  // namespace
}  // namespace fv
