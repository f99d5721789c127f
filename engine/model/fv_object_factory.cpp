// The drawing objects that a tag in a layer's tagged list makes. Groups,
// plain objects and tags of classes this engine does not know make none,
// and their chunks are skipped.

#include "engine/model/fv_arc.h"
#include "engine/model/fv_box.h"
#include "engine/model/fv_circle.h"
#include "engine/model/fv_line.h"
#include "engine/model/fv_object.h"
#include "engine/model/fv_polygon.h"

namespace fv {

std::unique_ptr<FvObject> FvObject::CreateFromClassTag(std::uint32_t tag) {
    switch (tag) {
    case kTagFvLine: return std::make_unique<FvLine>();
    case kTagFvBox: return std::make_unique<FvBox>();
    case kTagFvCircle: return std::make_unique<FvCircle>();
    case kTagFvArc: return std::make_unique<FvArc>();
    case kTagFvPolygon: return std::make_unique<FvPolygon>();
    default: return nullptr;
    }
}

}  // namespace fv
