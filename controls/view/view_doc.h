#pragma once
// CFvViewDoc: the document of the viewer window. It links the control
// with its frame and tells the page view when the control's document or
// settings changed; it holds no document data itself.

namespace fv {

class CFvViewCtrl;
class CFvViewFrame;

class CFvViewDoc {
public:
    explicit CFvViewDoc(CFvViewCtrl* control) : control_(control) {}

    CFvViewCtrl* Control() const { return control_; }
    CFvViewFrame* Frame() const { return frame_; }
    void SetFrame(CFvViewFrame* frame) { frame_ = frame; }

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified) { modified_ = modified; }

    // The full update of the page view (from any thread: it runs on the
    // window's thread while the caller waits).
    void NotifyViewsChanged();

private:
    CFvViewCtrl* control_;
    CFvViewFrame* frame_ = nullptr;
    bool modified_ = false;
};

}  // namespace fv
