/*
 * Fills a page's value map from three sources: change records from automation objects, text values
 * set directly, and records read from a document. Each lands under the key KeyOf gives it. A value
 * for a key already held replaces the earlier one and keeps its place in iteration order.
 */
#include "engine/document/page/page_value_map.h"

#include <string>

#include "engine/model/objects/fv_list.h"
#include "engine/model/properties/property_types.h"
#include "platform/text/cp932.h"

namespace fv {

CFieldKey CPageValueMap::KeyOf(std::int32_t object_id, const CChangeData& change) {
    CFieldKey key{object_id, change.code, 0, 0};
    if (change.code == kPageCodeCellText) {
        if (const auto* spec = std::get_if<std::string>(&change.value)) {
            std::string text;
            // A cell text that does not parse keeps column and row 0, so all such texts of one
            // object share one key and the last one wins.
            if (!ParseCellSpec(text, key.Column, key.Row, *spec)) key.Column = key.Row = 0;
        }
    }
    return key;
}

void CPageValueMap::AddChanges(CObjectChanges& changes) {
    // TakeAll empties the object's list, and a later record of the same key replaces an earlier
    // one.
    for (auto& change : changes.Changes.TakeAll()) Insert(std::move(change), changes.ObjectId);
}

void CPageValueMap::SetValue(std::int32_t object_id, std::uint16_t code, std::string_view text, std::int16_t column,
                             std::int16_t row) {
    const CFieldKey key{object_id, code, column, row};
    // The size is the code page 932 byte count plus a terminating zero, e.g. 4 for "abc".
    auto change = std::make_unique<CChangeData>(
        code, kPropString,
        static_cast<std::uint32_t>(platform::text::to_cp932(text, platform::text::Unencodable::Substitute).size() + 1),
        std::string(text));
    // Only the change record is swapped, so the present value keeps its object id and temp file
    // list.
    if (CFieldValue* present = Lookup(key)) {
        present->Change = std::move(change);
        return;
    }
    SetAt(key, CFieldValue(object_id, std::move(change), temp_files_));
}

void CPageValueMap::Insert(std::unique_ptr<CChangeData> change, std::int32_t object_id) {
    const CFieldKey key = KeyOf(object_id, *change);
    SetAt(key, CFieldValue(object_id, std::move(change), temp_files_));
}

}  // namespace fv
