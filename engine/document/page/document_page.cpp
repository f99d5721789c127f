/*
 * Builds and empties a page's value maps and per-layer object lists. The four value maps share the
 * temp file list given at construction, which they use when an embedded file value is written out.
 * Values picks a map by resource type, and any type other than the first three falls to the object
 * values. Object lists are kept by layer id, and only lists made by AdoptObjectList own their
 * objects.
 */
#include "engine/document/page/document_page.h"

#include "engine/model/form/fv_object.h"

namespace fv {

CDocumentPage::CDocumentPage(CTempFileList* temp_files)
    : FormValues(temp_files),
      PrinterValues(temp_files),
      LayerValues(temp_files),
      ObjectValues(temp_files) {}

CDocumentPage::~CDocumentPage() = default;

void CDocumentPage::Clear(bool all) {
    // Emptying the lists destroys any adopted objects and leaves borrowed ones alone.
    ObjectLists.RemoveAll();
    if (!all) return;
    for (CPageValueMap* map : {&FormValues, &PrinterValues, &LayerValues, &ObjectValues}) map->RemoveAll();
    PageForm.reset();
}

CPageValueMap& CDocumentPage::Values(std::int32_t type) {
    switch (type) {
    case kResourceFormValue: return FormValues;
    case kResourcePrinterValue: return PrinterValues;
    case kResourceLayerValue: return LayerValues;
    default: return ObjectValues;
    }
}

const CPageValueMap& CDocumentPage::Values(std::int32_t type) const {
    return const_cast<CDocumentPage*>(this)->Values(type);
}

void CDocumentPage::SetObjectList(std::int32_t layer_id, std::vector<FvObject*> objects) {
    CPageObjectList list;
    list.Objects = std::move(objects);
    // SetAt replaces an earlier list of the layer in place, so the layer keeps its iteration
    // position.
    ObjectLists.SetAt(layer_id, std::move(list));
}

void CDocumentPage::AdoptObjectList(std::int32_t layer_id, std::vector<std::unique_ptr<FvObject>> objects) {
    CPageObjectList list;
    for (const auto& object : objects) list.Objects.push_back(object.get());
    list.Owned = std::move(objects);
    ObjectLists.SetAt(layer_id, std::move(list));
}

}  // namespace fv
