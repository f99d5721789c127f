// IFvForm: the members of the form object by dispatch id and name.

#include "engine/automation/cx_form.h"
#include "engine/automation/cx_layer.h"
#include "engine/automation/cx_layers.h"
#include "engine/automation/cx_objects.h"
#include "platform/automation/dispatch_binding.h"

namespace fv {

// Maps each automation member of the form object to a dispatch id, a name and the CXForm member
// that serves it, so a late-bound call by name or id reaches the matching C++ property or method.
// The table is assembled with TableBuilder<CXForm>. Ids 1 to 21 are properties and ids 22 to 61
// are methods, in one rising run with no gaps. Four properties (ActiveLayer, OffsetX, OffsetY and
// KinsokuString) are given a second member, their setter; every other property is given a getter
// only. The builder is consumed by build(), and only the built table is kept.
const platform::automation::DispatchTable& CXForm::dispatch_table() const {
    // A function-local static is initialized on the first call only, and the language makes that
    // first initialization happen once even when threads call at the same time. Nothing in the
    // table depends on the object, which is why one static copy serves every CXForm.
    static const platform::automation::DispatchTable table =
        platform::automation::TableBuilder<CXForm>()
            .property(1, "FvLayers", &CXForm::FvLayers)
            .property(2, "CreateTime", &CXForm::CreateTime)
            .property(3, "UpdateTime", &CXForm::UpdateTime)
            .property(4, "UpdateRevision", &CXForm::UpdateRevision)
            .property(5, "EditorVersion", &CXForm::EditorVersion)
            .property(6, "Orientation", &CXForm::Orientation)
            .property(7, "Name", &CXForm::Name)
            .property(8, "FvObjects", &CXForm::FvObjects)
            .property(9, "ActiveLayer", &CXForm::ActiveLayer, &CXForm::SetActiveLayer)
            .property(10, "PaperSize", &CXForm::PaperSize)
            .property(11, "PaperLength", &CXForm::PaperLength)
            .property(12, "PaperWidth", &CXForm::PaperWidth)
            .property(13, "MarginTop", &CXForm::MarginTop)
            .property(14, "MarginLeft", &CXForm::MarginLeft)
            .property(15, "MarginRight", &CXForm::MarginRight)
            .property(16, "MarginBottom", &CXForm::MarginBottom)
            .property(17, "OffsetX", &CXForm::OffsetX, &CXForm::SetOffsetX)
            .property(18, "OffsetY", &CXForm::OffsetY, &CXForm::SetOffsetY)
            .property(19, "Author", &CXForm::Author)
            .property(20, "Contents", &CXForm::Contents)
            .property(21, "KinsokuString", &CXForm::KinsokuString, &CXForm::SetKinsokuString)
            .method(22, "PrintOut", &CXForm::PrintOut)
            .method(23, "ClearAllFields", &CXForm::ClearAllFields)
            .method(24, "Close", &CXForm::Close)
            .method(25, "SetLine", &CXForm::SetLine)
            .method(26, "SetFillPattern", &CXForm::SetFillPattern)
            .method(27, "SetBackColor", &CXForm::SetBackColor)
            .method(28, "SetTransparent", &CXForm::SetTransparent)
            .method(29, "SetDirection", &CXForm::SetDirection)
            .method(30, "SetFrame", &CXForm::SetFrame)
            .method(31, "SetHanFont", &CXForm::SetHanFont)
            .method(32, "SetZenFont", &CXForm::SetZenFont)
            .method(33, "SetFont", &CXForm::SetFont)
            .method(34, "SetTextColor", &CXForm::SetTextColor)
            .method(35, "SetTextAttribute", &CXForm::SetTextAttribute)
            .method(36, "SetBarcodeAttribute", &CXForm::SetBarcodeAttribute)
            .method(37, "DrawFvBarcode", &CXForm::DrawFvBarcode)
            .method(38, "DrawFvBox", &CXForm::DrawFvBox)
            .method(39, "DrawFvCircle", &CXForm::DrawFvCircle)
            .method(40, "DrawFvCircle2", &CXForm::DrawFvCircle2)
            .method(41, "DrawFvArc", &CXForm::DrawFvArc)
            .method(42, "DrawFvArc2", &CXForm::DrawFvArc2)
            .method(43, "DrawFvImage", &CXForm::DrawFvImage)
            .method(44, "DrawFvLine", &CXForm::DrawFvLine)
            .method(45, "DrawFvText", &CXForm::DrawFvText)
            .method(46, "JoinCSVData", &CXForm::JoinCSVData)
            .method(47, "GetJoinCSVError", &CXForm::GetJoinCSVError)
            .method(48, "OverlappedPrintOut", &CXForm::OverlappedPrintOut)
            .method(49, "DrawFvPerfectPolygon", &CXForm::DrawFvPerfectPolygon)
            .method(50, "DrawFvPolygon", &CXForm::DrawFvPolygon)
            .method(51, "SetPolygonPoint", &CXForm::SetPolygonPoint)
            .method(52, "ClearPolygonPoint", &CXForm::ClearPolygonPoint)
            .method(53, "SetPolygonType", &CXForm::SetPolygonType)
            .method(54, "SetCSVData", &CXForm::SetCSVData)
            .method(55, "GetCSVErrorData", &CXForm::GetCSVErrorData)
            .method(56, "SetStartArrowType", &CXForm::SetStartArrowType)
            .method(57, "SetEndArrowType", &CXForm::SetEndArrowType)
            .method(58, "SetStartArrowExtent", &CXForm::SetStartArrowExtent)
            .method(59, "SetEndArrowExtent", &CXForm::SetEndArrowExtent)
            .method(60, "SetStartArrowLength", &CXForm::SetStartArrowLength)
            .method(61, "SetEndArrowLength", &CXForm::SetEndArrowLength)
            .build();
    // Returns a reference to the static, which lives until program exit, so a caller may keep the
    // reference beyond the form's own lifetime.
    return table;
}

}  // namespace fv
