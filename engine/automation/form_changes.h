#pragma once
// The one path of every change a host makes to an opened form: the model
// takes the new value at once (so a printer or device-context page shows
// it) and the value is recorded in the form's page record (so a document
// page carries it). The page record keeps every value set since the form
// was opened, the latest of each property; clearing the fields records
// empty values like any other change.
//
// Every check comes before the model or the record is touched.

#include <cstdint>
#include <string>
#include <vector>

namespace fv {

class CDocumentPage;
class CPropertyMap;
class FvFedObject;
class FvLayer;
class FvList;
class FvObject;

// Applies the map to a drawing object (or a list cell) and records its real
// changes under the object's id. The object must offer `code`, else message
// 20003. A change made on a whole list removes what single cells recorded
// for the same code, so the list's value is the one that holds.
void ApplyObjectChange(CDocumentPage& page, std::uint16_t code, FvObject& object, const CPropertyMap& changes);
// The same for a layer (recorded under the layer's id) and the form
// information (recorded under id 0).
void ApplyLayerChange(CDocumentPage& page, FvLayer& layer, const CPropertyMap& changes);
void ApplyFormInfoChange(CDocumentPage& page, FvFedObject& form, const CPropertyMap& changes);

// The value of a data or text field (code 1001), recorded only when it
// changed. The object must offer 1001, else message 20003.
void SetFieldValue(CDocumentPage& page, FvObject& object, const std::string& text);
// A list cell's text, recorded under the list with the cell's address as
// "column:row:text". A position without a cell changes nothing.
void SetCellText(CDocumentPage& page, FvList& list, int column, int row, const std::string& text);

// Order moves: the object (layer) drawn last (`to_top`) or first. Nothing
// happens when it is there already; otherwise the move is recorded under
// its id, valued by `sequence`, which then counts on. When `sequence` has
// run out (0xFFFFFFFF) the move is refused (message 20032).
void MoveObjectInLayer(CDocumentPage& page, FvObject& object, bool to_top, std::uint32_t& sequence);
void MoveLayerInForm(CDocumentPage& page, FvFedObject& form, FvLayer& layer, bool to_top, std::uint32_t& sequence);

// Empties the fields of the objects, in their order, by kind: data fields,
// text fields and list cells get the empty value (a data field or cell
// whose format was changed gets its design format back), picture fields
// lose their file, barcodes, PDF417 and QR symbols their data. Everything
// else keeps what the host set.
void ClearAllFields(CDocumentPage& page, const std::vector<FvObject*>& objects);

}  // namespace fv
