#pragma once
// FvDrawWindow: the drawing control's window on the host's form. The
// control draws nothing of its own at run time, so the window stays hidden;
// it has the control's fixed size and names the control in its tooltip.

#include <QWidget>

namespace fv {

class FvDrawWindow : public QWidget {
public:
    static constexpr const char* kToolTip = "Folivra Ver8 FvDraw Control";
    // 820 × 820 HIMETRIC: 8.2 millimetres a side.
    static constexpr int kExtentHimetric = 820;

    explicit FvDrawWindow(QWidget& parent);
};

}  // namespace fv
