#pragma once
// CDocumentPage: one page of an output document. Not a picture but the
// values a host filled into a form for the page (form, printer, layer and
// object values), plus the drawing objects it added to layers for this page
// only, and the form id of the page's form. Reading a stored page gives it a
// copy of its form, into which ApplyValues writes the values.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/document/page/bucket_map.h"
#include "engine/document/page/page_value_map.h"
#include "engine/document/records/resource_directory.h"
#include "engine/model/form/fv_fed_object.h"

namespace fv {

class CTempFileList;
class FvObject;

// The objects added to one layer for one page. A page built by the drawing
// control borrows them from the layer's automation object; a page read
// from a document owns them.
struct CPageObjectList {
    std::vector<FvObject*> Objects;
    std::vector<std::unique_ptr<FvObject>> Owned;
};

// Layer ids hash as the class library hashes a 32-bit key: id / 16.
struct CLayerIdHash {
    std::uint32_t operator()(std::int32_t id) const { return static_cast<std::uint32_t>(id) >> 4; }
};
using CPageObjectLists = CBucketMap<std::int32_t, CPageObjectList, CLayerIdHash>;

class CDocumentPage {
public:
    explicit CDocumentPage(CTempFileList* temp_files = nullptr);
    virtual ~CDocumentPage();
    CDocumentPage(const CDocumentPage&) = delete;
    CDocumentPage& operator=(const CDocumentPage&) = delete;

    // all: every value, every object list with the objects it owns, and the
    // page form; otherwise only the object lists.
    void Clear(bool all);

    // The value map of a resource type (0 form ... 3 object values).
    CPageValueMap& Values(std::int32_t type);
    const CPageValueMap& Values(std::int32_t type) const;

    // Lists the objects the host added to a layer (borrowed; an earlier
    // list of the layer is replaced), or takes objects read from a document.
    void SetObjectList(std::int32_t layer_id, std::vector<FvObject*> objects);
    void AdoptObjectList(std::int32_t layer_id, std::vector<std::unique_ptr<FvObject>> objects);
    // Empties the object lists without touching borrowed objects.
    void ReleaseObjectLists() { ObjectLists.RemoveAll(); }

    // Writes the form, layer and object values into the page form (a form
    // without page form is left alone): the form values as one map; layer
    // values per layer, then the layer order moves (1003 to the end, 1004 to
    // the front) replayed by ascending sequence number; object values per
    // object, list-cell texts at once, lists before the other objects, then
    // the object order moves (1005, 1006) within each object's layer.
    // Printer values and object lists stay in the page. Ids the page form
    // does not know are passed over.
    void ApplyValues();

    CPageValueMap FormValues;
    CPageValueMap PrinterValues;
    CPageValueMap LayerValues;
    CPageValueMap ObjectValues;
    std::int32_t FormId = 0;
    std::unique_ptr<FvFedObject> PageForm;
    CPageObjectLists ObjectLists;
};

}  // namespace fv
