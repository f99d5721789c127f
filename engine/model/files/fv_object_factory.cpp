// The drawing objects that a tag in a layer's tagged list makes. Groups,
// plain objects and tags of classes this engine does not know make none,
// and their chunks are skipped.

#include "engine/model/form/fv_object.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_ole.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_qr.h"

namespace fv {

// Answers a new, default-constructed object for each of the sixteen known class tags. The object
// is empty until its chunk is read into it.
std::unique_ptr<FvObject> FvObject::CreateFromClassTag(std::uint32_t tag) {
    switch (tag) {
    case kTagFvLine: return std::make_unique<FvLine>();
    case kTagFvBox: return std::make_unique<FvBox>();
    case kTagFvCircle: return std::make_unique<FvCircle>();
    case kTagFvArc: return std::make_unique<FvArc>();
    case kTagFvPolygon: return std::make_unique<FvPolygon>();
    case kTagFvText: return std::make_unique<FvText>();
    case kTagFvData: return std::make_unique<FvData>();
    case kTagFvList: return std::make_unique<FvList>();
    case kTagFvTextField: return std::make_unique<FvTextField>();
    case kTagFvImage: return std::make_unique<FvImage>();
    case kTagFvImageField: return std::make_unique<FvImageField>();
    case kTagFvBarcode: return std::make_unique<FvBarcode>();
    case kTagFvOle: return std::make_unique<FvOle>();
    // PDF417 and Macro PDF have tags of their own, so the record of one is never made as the
    // other.
    case kTagFvPdf417: return std::make_unique<FvPdf417>();
    case kTagFvMacroPdf: return std::make_unique<FvMacroPdf>();
    case kTagFvQR: return std::make_unique<FvQR>();
    // Null is the only answer for any tag without a case here. A class added to the model but not
    // here is therefore not made from tagged layer lists.
    default: return nullptr;
    }
}

}  // namespace fv
