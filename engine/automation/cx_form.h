#pragma once
// CXForm: the automation object of one form opened by the drawing control
// (IFvForm). A host fills each page through it: it clears the fields,
// reaches the named drawing objects through FvObjects, sets their
// properties and calls PrintOut; Close ends the form.
//
// The form owns the page record (a CDocumentPage) into which every property
// set of its layer, object and list-cell wrappers is recorded as it changes
// the model (form_changes.h): the record keeps every value set since the
// form was opened, the latest of each property, so that each page written
// into a document carries them all.
//
// Every member first checks that the form is open (message 20008).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/automation/form_host.h"
#include "engine/document/page/document_page.h"
#include "platform/automation/dispatch.h"

namespace fv {

class CFvDrawDoc;
class CPropertyMap;
class CXLayer;
class CXLayers;
class CXObject;
class CXObjects;
class FvFedObject;
class FvLayer;
class FvObject;

class CXForm : public platform::automation::Dispatch {
public:
    // The form read into `document` from the work copy `work_copy` of the
    // form file at `path`. Attach makes it usable.
    CXForm(std::unique_ptr<CFvDrawDoc> document, std::string work_copy, std::string path);
    ~CXForm() override;

    const platform::automation::DispatchTable& dispatch_table() const override;

    // Binds the form to its control: the page record, the layers and objects
    // collections, the front-most layer active, open.
    void Attach(CFormHost& host);

    // IFvForm
    platform::automation::Ref<CXLayers> FvLayers();
    platform::automation::Variant CreateTime();  // a date; 0 when the form's text is no time
    platform::automation::Variant UpdateTime();
    std::int32_t UpdateRevision();
    std::string EditorVersion();
    std::int32_t Orientation();
    std::string Name();
    platform::automation::Ref<CXObjects> FvObjects();
    platform::automation::Ref<CXLayer> ActiveLayer();
    void SetActiveLayer(const platform::automation::Variant& layer);
    std::int32_t PaperSize();
    std::int32_t PaperLength();
    std::int32_t PaperWidth();
    std::int32_t MarginTop();
    std::int32_t MarginLeft();
    std::int32_t MarginRight();
    std::int32_t MarginBottom();
    std::int32_t OffsetX();
    void SetOffsetX(double value);
    std::int32_t OffsetY();
    void SetOffsetY(double value);
    std::string Author();
    std::string Contents();
    std::string KinsokuString();
    void SetKinsokuString(const std::string& text);
    std::int32_t PrintOut();
    std::int32_t OverlappedPrintOut(bool page_break);
    void ClearAllFields();
    void Close();

    // Raises message 20008 when the form is not open and `raise`; answers
    // 0 when open, else 1.
    int CheckOpen(bool raise) const;
    bool IsOpen() const { return open_; }

    // The change paths of the wrappers (form_changes.h).
    void ApplyObjectChange(std::uint16_t code, FvObject& object, const CPropertyMap& changes);
    void ApplyLayerChange(FvLayer& layer, const CPropertyMap& changes);
    void ApplyFormInfoChange(const CPropertyMap& changes);
    // Order moves of an object (1005 to the top, 1006 to the bottom) and of a
    // layer (1003, 1004); the collections follow the new order.
    void MoveObject(CXObject& object, std::uint16_t code);
    void MoveLayer(CXLayer& layer, std::uint16_t code);

    // The font id of a face name: the form's own fonts first, then the
    // control's list; and back.
    std::int32_t FontIdOfName(const std::string& face);
    std::string FontNameOfId(std::int32_t id) const;
    // The layer wrapper of a layer id, or null.
    CXLayer* FindLayerWrapper(std::int32_t layer_id) const;
    // The objects drawn for this page only: entered per layer into the page
    // record before a page is written (borrowed from the layers), and
    // deleted once the page is out.
    void AddPageObjectLists();
    void DeletePageObjects();

    // The collections as the form holds them (no open check): the layers'
    // wrappers, and the form's objects collection that the layers'
    // collections add their wrappers to while the form is attached.
    CXLayers* LayersCollection() const { return layers_.get(); }
    CXObjects* ObjectsCollection() const { return objects_.get(); }

    CFormHost* Host() const { return host_; }
    FvFedObject* Root() const { return root_; }
    CDocumentPage& Page() { return *page_; }
    const std::string& FormFilePath() const { return path_; }
    const std::string& WorkCopyName() const { return work_copy_; }
    // The form as it was opened, before any change (handed to the document
    // file with the form root when the form first goes into a document).
    FvFedObject* InitialRoot() const { return initial_root_.get(); }

    // Set by the page output once the form is in the current document.
    bool document_flag = false;
    std::int32_t document_form_id = 0;

private:
    std::int32_t ToHost(std::int32_t form_units) const;

    CFormHost* host_ = nullptr;
    FvFedObject* root_ = nullptr;  // the form document's
    std::unique_ptr<FvFedObject> initial_root_;
    platform::automation::Ref<CXLayers> layers_;
    platform::automation::Ref<CXObjects> objects_;
    bool open_ = false;
    platform::automation::Ref<CXLayer> active_layer_;
    std::unique_ptr<CDocumentPage> page_;
    std::unique_ptr<CFvDrawDoc> document_;
    std::string work_copy_;
    std::string path_;
    std::uint32_t order_sequence_ = 0;
    bool closed_ = false;
};

}  // namespace fv
