#pragma once
// CPageValueMap: the stored values of one kind of a page (form, printer,
// layer or object values), keyed by CFieldKey, iterating in the order of
// the class library's hash map (bucket_map.h). CObjectChanges: the change
// records of one object, as the automation objects hand them in.

#include <cstdint>
#include <string_view>

#include "engine/document/page/bucket_map.h"
#include "engine/document/page/field_value.h"
#include "engine/model/properties/change_data_list.h"

namespace fv {

struct CObjectChanges {
    std::int32_t ObjectId = 0;
    CChangeDataList Changes;
};

class CPageValueMap : public CBucketMap<CFieldKey, CFieldValue, CFieldKeyHash> {
public:
    explicit CPageValueMap(CTempFileList* temp_files = nullptr) : temp_files_(temp_files) {}

    // Takes over the object's change records: each replaces the value of
    // its key (object id, code; for a list-cell text the cell's column and
    // row, parsed from its text) or becomes a new value.
    void AddChanges(CObjectChanges& changes);
    // Sets a text value (type 3) under the key.
    void SetValue(std::int32_t object_id, std::uint16_t code, std::string_view text, std::int16_t column,
                  std::int16_t row);
    // Puts a value read from a document under its key, replacing one there.
    void Insert(std::unique_ptr<CChangeData> change, std::int32_t object_id);

    // The key a change record of the object is kept under.
    static CFieldKey KeyOf(std::int32_t object_id, const CChangeData& change);

private:
    CTempFileList* temp_files_;
};

}  // namespace fv
