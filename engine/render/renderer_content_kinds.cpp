// The kinds whose drawing comes with the text layout, the pictures and the
// barcodes: texts and fields, lists, pictures, 1-D barcodes, PDF417, QR and
// OLE objects. Until then an object of these kinds draws nothing, and the
// page around it is drawn as usual.

#include "engine/render/form_renderer.h"

namespace fv {

void CFormRenderer::DrawTextObject(FvObject&, bool) {}
void CFormRenderer::DrawList(FvObject&) {}

}  // namespace fv
