// IFvForm: the members of the form object by dispatch id and name.

#include "engine/automation/cx_form.h"
#include "engine/automation/cx_layer.h"
#include "engine/automation/cx_layers.h"
#include "engine/automation/cx_objects.h"
#include "platform/automation/dispatch_binding.h"

namespace fv {

const platform::automation::DispatchTable& CXForm::dispatch_table() const {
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
            .method(48, "OverlappedPrintOut", &CXForm::OverlappedPrintOut)
            .build();
    return table;
}

}  // namespace fv
