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
#include <vector>

#include "engine/automation/draw_attributes.h"
#include "engine/automation/form_host.h"
#include "engine/base/geometry.h"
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

    // Page-only drawing (cx_form_drawing.cpp): the attributes the drawing
    // calls use, and the calls, which add an object to the active layer
    // for the next page only. Lengths are in the control's unit.
    void SetLine(std::int32_t line_style, std::int32_t line_width, std::int32_t line_color);
    void SetFillPattern(std::int32_t fill_pattern, std::int32_t fill_color);
    void SetBackColor(std::int32_t back_color);
    void SetTransparent(bool transparent);
    void SetDirection(std::int32_t direction);
    void SetFrame(bool frame);
    void SetHanFont(std::int32_t width, std::int32_t height, std::int32_t pitch, const std::string& face);
    void SetZenFont(std::int32_t width, std::int32_t height, std::int32_t pitch, const std::string& face);
    void SetFont(std::int32_t width, std::int32_t height, std::int32_t pitch, const std::string& face, bool bold,
                 bool italic, std::int32_t delete_line, std::int32_t under_line);
    void SetTextColor(std::int32_t text_color, std::int32_t delete_line_color, std::int32_t under_line_color);
    void SetTextAttribute(std::int32_t index, std::int32_t value);
    void SetBarcodeAttribute(std::int32_t index, std::int32_t value);
    platform::automation::Variant DrawFvBarcode(std::int32_t barcode_type, std::int32_t x, std::int32_t y,
                                                std::int32_t width, std::int32_t height,
                                                const platform::automation::Variant& text);
    void DrawFvBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t round_size);
    void DrawFvCircle(std::int32_t center_x, std::int32_t center_y, std::int32_t radius_x, std::int32_t radius_y);
    void DrawFvCircle2(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void DrawFvArc(std::int32_t arc_type, std::int32_t center_x, std::int32_t center_y, std::int32_t radius_x,
                   std::int32_t radius_y, std::int32_t start_angle, std::int32_t end_angle);
    void DrawFvArc2(std::int32_t arc_type, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::int32_t start_angle, std::int32_t end_angle);
    void DrawFvImage(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     const std::string& file_name);
    void DrawFvLine(std::int32_t start_x, std::int32_t start_y, std::int32_t end_x, std::int32_t end_y);
    void DrawFvText(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, const std::string& text);
    void DrawFvPerfectPolygon(std::int32_t figure_type, std::int32_t radius, std::int32_t center_x,
                              std::int32_t center_y);
    void DrawFvPolygon();
    void SetPolygonPoint(std::int32_t x, std::int32_t y);
    void ClearPolygonPoint();
    void SetPolygonType(std::int32_t poly_type);
    void SetStartArrowType(std::int32_t arrow_type);
    void SetEndArrowType(std::int32_t arrow_type);
    void SetStartArrowExtent(std::int32_t extent);
    void SetEndArrowExtent(std::int32_t extent);
    void SetStartArrowLength(std::int32_t length);
    void SetEndArrowLength(std::int32_t length);
    const DrawAttributes& Attributes() const { return attributes_; }

    // The CSV join (cx_form_csv_join.cpp): one page per line of a CSV file
    // into the fields by field number; the error report of the last join.
    std::int32_t JoinCSVData(const std::string& file_name, std::int32_t separator_type,
                             const platform::automation::Variant& flags);
    std::int32_t SetCSVData(const std::string& file_name, std::int32_t separator_type);
    platform::automation::Variant GetJoinCSVError(std::int32_t type);
    std::int32_t GetCSVErrorData();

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
    // What the CSV join reports about its last failure; index is 1-based,
    // 0 with kind and code -1 when nothing failed.
    struct CsvErrorReport {
        std::int32_t index = 0;
        std::int32_t kind = -1;
        std::string text;
        std::int32_t code = -1;
    };

    std::int32_t ToHost(std::int32_t form_units) const;
    // The active layer, checked for page-only drawing (AP mode).
    CXLayer& DrawingLayer();
    // A length of the host's unit in form units (negatives allowed).
    std::int32_t ToForm(std::int64_t value) const;
    // Gives a new object the common attributes and the active layer, and
    // appends it to the layer's page-only objects.
    void AddPageObject(CXLayer& layer, std::unique_ptr<FvObject> object);
    // One CSV line's values into the fields: 0 or a CSV result code.
    std::int32_t FillCsvFields(const std::vector<std::string>& values, std::int32_t value_count,
                               const std::vector<CXObject*>& slots, std::int32_t field_count);
    std::int32_t FillCsvField(CXObject& wrapper, const std::vector<std::string>& values, std::int32_t& index);
    std::int32_t ReportCsvError(std::int32_t index, std::int32_t kind, std::string text, std::int32_t code);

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
    DrawAttributes attributes_;
    std::vector<Point> pending_points_;
    std::int32_t pending_poly_type_ = 2;  // closed polygon
    CsvErrorReport csv_error_;
};

}  // namespace fv
