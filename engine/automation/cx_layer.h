#pragma once
// CXLayer: the automation object of one layer of an opened form (IFvLayer).
// It shows the layer's visibility, transparency, grid, mode and colour,
// hands out the layer's objects collection, moves the layer in the drawing
// order and shifts it for the page. Changes go through the form's change
// path, so they are recorded in the page record under the layer's id.
//
// Every member first checks that the wrapper still has its layer and a form
// with its control (message 20017), then that the form is open (20008).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/dispatch.h"

namespace fv {

class CXForm;
class CXObjects;
class FvLayer;
class FvObject;

class CXLayer : public platform::automation::Dispatch {
public:
    template <class T>
    using Ref = platform::automation::Ref<T>;

    CXLayer(FvLayer* layer, CXForm* form);
    ~CXLayer() override;

    const platform::automation::DispatchTable& dispatch_table() const override;

    FvLayer* Layer() const { return layer_; }
    CXForm* Form() const { return form_; }
    // The layer's objects collection, without the member checks (for the
    // form's own bookkeeping).
    CXObjects* Objects() const { return objects_.get(); }
    void SetObjects(Ref<CXObjects> objects);
    // Drops the model, for this wrapper and its objects: every later member
    // raises message 20017.
    void Detach();
    // The objects drawn on this layer for the current page only.
    std::vector<std::unique_ptr<FvObject>>& PageObjects() { return page_objects_; }

    // IFvLayer
    bool VisibleAtDesign();
    bool VisibleAtPrint();
    void SetVisibleAtPrint(bool visible);
    bool TransparentAtDesign();
    bool TransparentAtPrint();
    void SetTransparentAtPrint(bool transparent);
    std::int32_t GridSpacingX();
    std::int32_t GridSpacingY();
    std::int32_t LayerMode();
    std::int32_t BackColor();
    void SetBackColor(std::int32_t color);
    std::string Name();
    Ref<CXObjects> FvObjects();
    std::int32_t PrintDpiX();
    std::int32_t PrintDpiY();
    void MoveTop();
    void MoveBottom();
    void ShiftPosition(double x, double y, const platform::automation::Variant& flags);

private:
    // The member checks; the layer when they pass.
    FvLayer& Checked() const;
    void Change(std::uint16_t code, std::int32_t value);

    FvLayer* layer_;
    CXForm* form_;
    Ref<CXObjects> objects_;
    std::vector<std::unique_ptr<FvObject>> page_objects_;
};

}  // namespace fv
