/*
 * Test helpers for documents: byte strings built from numbers, a recorder that changes a live form
 * and writes the same change into a CDocumentPage's value maps, and a comparison of two forms.
 * Each PageRecorder method first applies the change to the form, or moves the element, and then
 * adds a record to the page. The record is keyed by the object's SeqNo, the layer's DrawSeq, 0 for
 * the form, or the default id for printer values. Object and layer moves of one recorder share a
 * running sequence number that starts at 1.
 */
#include "engine/document/tests/document_test_support.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>

#include "engine/base/app_exception.h"
#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/properties/property_map.h"
#include "testsupport/testsupport.h"

namespace fv::testing {

// Each int becomes one char, so values 0 to 255 give those bytes and larger values keep only their
// low byte.
std::string Hex(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

}  // namespace fv::testing

namespace fv::testing {
namespace {

// Moves every record out of the list into one CObjectChanges under the given id, then adds that to
// the map.
void AddRecords(CPageValueMap& map, std::int32_t id, CChangeDataList& records) {
    CObjectChanges changes;
    changes.ObjectId = id;
    for (auto& record : records.TakeAll()) changes.Changes.AddTail(std::move(record));
    map.AddChanges(changes);
}

template <class T>
void MoveTo(std::vector<std::unique_ptr<T>>& list, const T* element, bool to_end) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == element; });
    ASSERT_NE(it, list.end());
    if (to_end)
        std::rotate(it, it + 1, list.end());
    else
        std::rotate(list.begin(), it, it + 1);
}

std::string FileContent(const std::string& path) {
    // A missing or empty path gives a marker text naming the path, so a failed comparison shows
    // which file was absent instead of the read failing.
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return "(no file: " + path + ")";
    return testsupport::read_file(path);
}

}  // namespace

void PageRecorder::Object(FvObject& object, const CPropertyMap& changes) {
    CChangeDataList records;
    // Records only the new values, not the values the object had before.
    records.SetRecordOldValues(false);
    object.ApplyChanges(changes, &records);
    AddRecords(page_.ObjectValues, object.SeqNo, records);
}

void PageRecorder::Value(FvField& field, const std::string& text) {
    // Nothing is recorded when SetValue returns false, so the page holds only values the field
    // took.
    if (field.SetValue(text)) page_.ObjectValues.SetValue(field.SeqNo, FvText::kPropCodeValue, text, 0, 0);
}

void PageRecorder::Cell(FvList& list, int column, int row, const std::string& text) {
    // The stored text carries a column:row: prefix besides the key's own column and row. For
    // example, column 2, row 1 and 末尾 store 2:1:末尾 under column 2, row 1.
    if (list.SetCellText(column, row, text))
        page_.ObjectValues.SetValue(list.SeqNo, 125, std::to_string(column) + ":" + std::to_string(row) + ":" + text,
                                    static_cast<std::int16_t>(column), static_cast<std::int16_t>(row));
}

void PageRecorder::Layer(FvLayer& layer, const CPropertyMap& changes) {
    CChangeDataList records;
    records.SetRecordOldValues(false);
    layer.ApplyChanges(changes, &records);
    AddRecords(page_.LayerValues, layer.DrawSeq, records);
}

void PageRecorder::Form(const CPropertyMap& changes) {
    CChangeDataList records;
    records.SetRecordOldValues(false);
    // Form changes are applied to FormInfo and kept under id 0.
    form_.FormInfo->ApplyChanges(changes, &records);
    AddRecords(page_.FormValues, 0, records);
}

void PageRecorder::Printer(std::uint16_t code, std::int32_t value) {
    CObjectChanges changes;
    // The changes keep the default ObjectId of CObjectChanges; the code and number form the single
    // record.
    changes.Changes.AddTail(std::make_unique<CChangeData>(code, value));
    page_.PrinterValues.AddChanges(changes);
}

void PageRecorder::MoveObject(FvObject& object, bool to_end) {
    // The object is moved in the live form first. The record's code tells a move to the end (1005)
    // from one to the front (1006), and its value is this move's sequence number.
    MoveTo(object.Layer->Objects, &object, to_end);
    CObjectChanges changes;
    changes.ObjectId = object.SeqNo;
    changes.Changes.AddTail(
        std::make_unique<CChangeData>(to_end ? 1005 : 1006, static_cast<std::int32_t>(sequence_++)));
    page_.ObjectValues.AddChanges(changes);
}

void PageRecorder::MoveLayer(FvLayer& layer, bool to_end) {
    // Layers are moved among the form's layers and recorded under their DrawSeq, with 1003 for the
    // end and 1004 for the front.
    MoveTo(form_.Layers, &layer, to_end);
    CObjectChanges changes;
    changes.ObjectId = layer.DrawSeq;
    changes.Changes.AddTail(
        std::make_unique<CChangeData>(to_end ? 1003 : 1004, static_cast<std::int32_t>(sequence_++)));
    page_.LayerValues.AddChanges(changes);
}

void ClearFieldValues(FvFedObject& form) {
    for (const auto& layer : form.Layers) {
        for (const auto& object : layer->Objects) {
            // Data and text fields lose their value. List cells, reached through ForEachListCell,
            // are cast to FvData and emptied too.
            if (auto* field = dynamic_cast<FvField*>(object.get())) field->Value.clear();
            object->ForEachListCell([](FvObject& cell) { static_cast<FvData&>(cell).Value.clear(); });
        }
    }
}

void ExpectSamePageState(const FvFedObject& expected, const FvFedObject& actual, const std::string& where) {
    // ASSERTs stop the comparison where going on would dereference a missing FormInfo or index
    // past a shorter list. The other checks use EXPECT, so every difference is reported.
    ASSERT_TRUE(expected.FormInfo && actual.FormInfo) << where;
    EXPECT_EQ(expected.FormInfo->Name, actual.FormInfo->Name) << where;
    EXPECT_EQ(expected.FormInfo->Orientation, actual.FormInfo->Orientation) << where;
    ASSERT_EQ(expected.Layers.size(), actual.Layers.size()) << where;
    // Layers and objects are compared by index, so a different order shows up as different names.
    for (std::size_t l = 0; l < expected.Layers.size(); ++l) {
        const FvLayer &el = *expected.Layers[l], &al = *actual.Layers[l];
        const std::string at = where + ", layer " + el.Name;
        EXPECT_EQ(el.Name, al.Name) << at;
        EXPECT_EQ(el.VisibleAtPrint, al.VisibleAtPrint) << at;
        ASSERT_EQ(el.Objects.size(), al.Objects.size()) << at;
        for (std::size_t i = 0; i < el.Objects.size(); ++i) {
            const FvObject &e = *el.Objects[i], &a = *al.Objects[i];
            const std::string object_at = at + ", object " + e.Name;
            EXPECT_EQ(e.Name, a.Name) << object_at;
            EXPECT_EQ(e.SeqNo, a.SeqNo) << object_at;
            EXPECT_EQ(e.BackColor, a.BackColor) << object_at;
            if (const auto* et = dynamic_cast<const FvText*>(&e)) {
                const auto& at_text = dynamic_cast<const FvText&>(a);
                EXPECT_EQ(et->Text, at_text.Text) << object_at;
                EXPECT_EQ(et->TextColor, at_text.TextColor) << object_at;
            }
            if (const auto* ef = dynamic_cast<const FvField*>(&e))
                EXPECT_EQ(ef->Value, dynamic_cast<const FvField&>(a).Value) << object_at;
            if (const auto* elist = dynamic_cast<const FvList*>(&e)) {
                const auto& alist = dynamic_cast<const FvList&>(a);
                // Only cells that the expected list has are compared.
                for (int c = 0; c < elist->ListColumns; ++c)
                    for (int r = 0; r < elist->ListRows; ++r)
                        if (const FvData* cell = elist->GetCell(c, r))
                            EXPECT_EQ(cell->Value, alist.GetCell(c, r)->Value) << object_at << " " << c << ":" << r;
            }
            // Pictures are compared by file content, and only when the expected file exists on
            // disk.
            if (const auto* ei = dynamic_cast<const FvImage*>(&e))
                if (std::filesystem::is_regular_file(ei->FileName))
                    EXPECT_EQ(FileContent(ei->FileName), FileContent(dynamic_cast<const FvImage&>(a).FileName))
                        << object_at;
        }
    }
}

}  // namespace fv::testing
