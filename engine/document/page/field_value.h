#pragma once
// One stored value of a document page: its key (CFieldKey) and the value
// with the change record that carries it (CFieldValue).

#include <cstdint>
#include <memory>

#include "engine/model/properties/change_data.h"

namespace fv {

class CPropertyMap;
class CTempFileList;

// Property codes with a meaning for the page itself.
enum PagePropertyCode : std::uint16_t {
    kPageCodeCellText = 125,     // "column:row:text" of a list cell
    kPageCodeLayerToEnd = 1003,  // order moves, valued by a sequence number
    kPageCodeLayerToFront = 1004,
    kPageCodeObjectToEnd = 1005,
    kPageCodeObjectToFront = 1006,
};

// The key of a stored value: the object's id (a layer's number for layer
// values, 0 for the form's and the printer's), the property code, and for
// list-cell texts the cell's column and row (else 0).
struct CFieldKey {
    std::int32_t ObjectId = 0;
    std::int32_t Code = 0;
    std::int16_t Column = 0;
    std::int16_t Row = 0;

    bool operator==(const CFieldKey&) const = default;
};

// The bucket of a key: the low bytes of the four members, the object id's
// the most significant.
struct CFieldKeyHash {
    std::uint32_t operator()(const CFieldKey& key) const {
        return (static_cast<std::uint32_t>(key.ObjectId) & 0xFF) << 24 |
               (static_cast<std::uint32_t>(key.Code) & 0xFF) << 16 |
               (static_cast<std::uint32_t>(key.Column) & 0xFF) << 8 | (static_cast<std::uint32_t>(key.Row) & 0xFF);
    }
};

class CFieldValue {
public:
    CFieldValue(std::int32_t object_id, std::unique_ptr<CChangeData> change, CTempFileList* temp_files)
        : ObjectId(object_id), Change(std::move(change)), TempFiles(temp_files) {}

    // Adds the value to a property map for ApplyChanges, by its value type:
    // 1, 2, 3 and 10 as they are, 11 a copy of the list. An embedded file
    // (type 7) read from a document is first written into a new temporary
    // file of the list, and the value becomes that file's path (type 3).
    // Types 4, 5, 6, 8 and 9, list-cell texts and values read without their
    // data are not added.
    void AddToPropertyMap(CPropertyMap& map);

    std::int32_t ObjectId = 0;
    std::unique_ptr<CChangeData> Change;  // never null
    CTempFileList* TempFiles = nullptr;   // not owned
};

}  // namespace fv
