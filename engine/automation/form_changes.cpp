/*
 * Carries out a host's changes on an opened form. Each function first applies a value to the model
 * object, layer or form information. It then records the change in the matching value map of the
 * CDocumentPage: ObjectValues, LayerValues or FormValues. The recorded changes come from the
 * CObjectChanges that the model's ApplyChanges fills, keyed by the object's SeqNo, the layer's
 * DrawSeq or 0. Order moves first test whether a move is needed, then test the caller's sequence
 * counter, and only then rotate the vector and record the step. ClearAllFields dispatches on the
 * object type to the field setters and ApplyObjectChange.
 */
#include "engine/automation/form_changes.h"

#include <algorithm>
#include <memory>

#include "engine/automation/object_error.h"
#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"

namespace fv {

namespace {

// The sequence value at which order moves are refused. A move made with sequence 0xFFFFFFFE still
// succeeds and leaves the counter at this value, so the next move raises.
constexpr std::uint32_t kSequenceExhausted = 0xFFFFFFFF;

// RaiseObjectError is declared noreturn, so when a caller puts this check first, a refused code
// leaves the model and the page record untouched.
void RequireProperty(const FvObject& object, std::uint16_t code) {
    if (!object.HasProperty(code)) RaiseObjectError(kErrNoProperty, kMsgNoProperty);
}

// Records one order move as a single change whose value is the current sequence cast to int32. It
// then advances the counter for the next move.
void RecordMove(CPageValueMap& values, std::int32_t id, std::uint16_t code, std::uint32_t& sequence) {
    CObjectChanges changes;
    changes.ObjectId = id;
    changes.Changes.AddTail(std::make_unique<CChangeData>(code, static_cast<std::int32_t>(sequence)));
    values.AddChanges(changes);
    ++sequence;
}

// Moves the element of the list to its end or its front; false when it is
// there already (or not in the list).
template <class T>
bool MoveInList(std::vector<std::unique_ptr<T>>& list, const T* element, bool to_end) {
    // This only reports whether a move is needed; DoMove does the rotation. DoMove runs after the
    // sequence check, so a refused move leaves the vector as it was. Example: with to_end, an
    // element at index 2 of 3 gives false, and one at index 0 gives true.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == element; });
    if (it == list.end()) return false;
    if (to_end ? it + 1 == list.end() : it == list.begin()) return false;
    return true;
}

template <class T>
void DoMove(std::vector<std::unique_ptr<T>>& list, const T* element, bool to_end) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == element; });
    // DoMove dereferences the iterator unchecked, so it relies on MoveInList having found the
    // element. Rotating [it, end) by one puts the element last; rotating [begin, it+1) puts it
    // first. Example: in {A,B,C}, moving B to the end gives {A,C,B}, and moving it to the front
    // gives {B,A,C}.
    if (to_end)
        std::rotate(it, it + 1, list.end());
    else
        std::rotate(list.begin(), it, it + 1);
}

void RestoreDesignFormat(CDocumentPage& page, FvData& field) {
    // A field with an empty SavedFormat keeps its current format. Otherwise the saved format goes
    // back through ApplyObjectChange, so it is recorded like any host change.
    if (field.SavedFormat.empty()) return;
    ApplyObjectChange(page, FvText::kPropCodeFormat, field, CPropertyMap(FvText::kPropCodeFormat, field.SavedFormat));
}

void ClearList(CDocumentPage& page, FvList& list) {
    for (int row = 0; row < list.ListRows; ++row) {
        for (int column = 0; column < list.ListColumns; ++column) {
            // Every row and column position is visited. Positions without a cell change nothing in
            // SetCellText, and a null GetCell skips the format restore.
            SetCellText(page, list, column, row, std::string());
            if (FvData* cell = list.GetCell(column, row)) RestoreDesignFormat(page, *cell);
        }
    }
}

void ClearData(CDocumentPage& page, FvObject& object, std::uint16_t code) {
    // An empty byte buffer stored under the symbol's data code empties its data.
    ApplyObjectChange(page, code, object, CPropertyMap(code, CByteBuffer()));
}

}  // namespace

void ApplyObjectChange(CDocumentPage& page, std::uint16_t code, FvObject& object, const CPropertyMap& changes) {
    // The property check runs before ApplyChanges, so a refused code changes nothing.
    // SetRecordOldValues(false) keeps only the new values the model reports.
    RequireProperty(object, code);
    CObjectChanges recorded;
    recorded.Changes.SetRecordOldValues(false);
    object.ApplyChanges(changes, &recorded.Changes);
    recorded.ObjectId = object.SeqNo;
    page.ObjectValues.AddChanges(recorded);
    // For a list, entries that cells recorded under the same code are removed after the list's own
    // change is added. Each is keyed by the cell's SeqNo with column and row parts 0, so no
    // earlier cell value stays beside the list's.
    if (object.GetObjectType() != kObjectTypeList) return;
    auto& list = static_cast<FvList&>(object);
    for (int column = 0; column < list.ListColumns; ++column) {
        for (int row = 0; row < list.ListRows; ++row) {
            if (const FvData* cell = list.GetCell(column, row))
                page.ObjectValues.RemoveKey(CFieldKey{cell->SeqNo, code, 0, 0});
        }
    }
}

void ApplyLayerChange(CDocumentPage& page, FvLayer& layer, const CPropertyMap& changes) {
    CObjectChanges recorded;
    recorded.Changes.SetRecordOldValues(false);
    layer.ApplyChanges(changes, &recorded.Changes);
    recorded.ObjectId = layer.DrawSeq;
    page.LayerValues.AddChanges(recorded);
}

void ApplyFormInfoChange(CDocumentPage& page, FvFedObject& form, const CPropertyMap& changes) {
    // Without form information nothing is applied or recorded.
    if (!form.FormInfo) return;
    CObjectChanges recorded;
    recorded.Changes.SetRecordOldValues(false);
    form.FormInfo->ApplyChanges(changes, &recorded.Changes);
    // The form information has a single record, so it is kept under id 0.
    recorded.ObjectId = 0;
    page.FormValues.AddChanges(recorded);
}

void SetFieldValue(CDocumentPage& page, FvObject& object, const std::string& text) {
    RequireProperty(object, FvText::kPropCodeValue);
    auto* field = dynamic_cast<FvText*>(&object);
    // Only an FvText records a value, and only when SetValue returns true. An object that offers
    // the code but is not an FvText is left unchanged after the check.
    if (field != nullptr && field->SetValue(text))
        page.ObjectValues.SetValue(object.SeqNo, FvText::kPropCodeValue, text, 0, 0);
}

void SetCellText(CDocumentPage& page, FvList& list, int column, int row, const std::string& text) {
    // When the list's SetCellText returns false, as for a position without a cell, nothing is
    // recorded.
    if (!list.SetCellText(column, row, text)) return;
    // The column and row go into both the text and the key parts (narrowed to int16), so each cell
    // has its own entry. Example: column 2, row 5 and text "x" store "2:5:x" under (SeqNo,
    // cell-text code, 2, 5).
    page.ObjectValues.SetValue(list.SeqNo, FvText::kPropCodeCellText,
                               std::to_string(column) + ":" + std::to_string(row) + ":" + text,
                               static_cast<std::int16_t>(column), static_cast<std::int16_t>(row));
}

void MoveObjectInLayer(CDocumentPage& page, FvObject& object, bool to_top, std::uint32_t& sequence) {
    // An object outside any layer, or one already at the wanted end, returns before the sequence
    // check. Such calls never raise, even after the sequence has run out.
    if (object.Layer == nullptr || !MoveInList(object.Layer->Objects, &object, to_top)) return;
    if (sequence == kSequenceExhausted) RaiseObjectError(kErrBadCall, kMsgNoMoreOrder);
    DoMove(object.Layer->Objects, &object, to_top);
    RecordMove(page.ObjectValues, object.SeqNo, to_top ? kPageCodeObjectToEnd : kPageCodeObjectToFront, sequence);
}

void MoveLayerInForm(CDocumentPage& page, FvFedObject& form, FvLayer& layer, bool to_top, std::uint32_t& sequence) {
    if (!MoveInList(form.Layers, &layer, to_top)) return;
    if (sequence == kSequenceExhausted) RaiseObjectError(kErrBadCall, kMsgNoMoreOrder);
    DoMove(form.Layers, &layer, to_top);
    RecordMove(page.LayerValues, layer.DrawSeq, to_top ? kPageCodeLayerToEnd : kPageCodeLayerToFront, sequence);
}

void ClearAllFields(CDocumentPage& page, const std::vector<FvObject*>& objects) {
    for (FvObject* object : objects) {
        // Objects are handled in vector order, and each pointer is dereferenced, so the vector
        // must hold no null.
        switch (object->GetObjectType()) {
        case kObjectTypeData:
            SetFieldValue(page, *object, std::string());
            RestoreDesignFormat(page, static_cast<FvData&>(*object));
            break;
        case kObjectTypeList: ClearList(page, static_cast<FvList&>(*object)); break;
        case kObjectTypeTextField: SetFieldValue(page, *object, std::string()); break;
        case kObjectTypeImageField: {
            // Picture fields set two property codes, 69 and 70, to empty strings in one map. The
            // map is applied and checked under code 69.
            CPropertyMap changes(69, std::string());
            changes.SetValue(70, std::string());
            ApplyObjectChange(page, 69, *object, changes);
            break;
        }
        case kObjectTypeBarcode: ClearData(page, *object, FvBarcode::kPropCodeData); break;
        case kObjectTypePdf417: ClearData(page, *object, kPropCodePdfData); break;
        case kObjectTypeQR: ClearData(page, *object, kPropCodeQRData); break;
        // Other object types are passed over with their values kept.
        default: break;
        }
    }
}

}  // namespace fv
