#pragma once
// CFvViewCtrlWindow: the control's own window, which the host places on its
// form. The viewer window (frame, bars, page view) fills it.

#include <QWidget>

namespace fv {

class CFvViewCtrl;

class CFvViewCtrlWindow : public QWidget {
    Q_OBJECT
public:
    CFvViewCtrlWindow(CFvViewCtrl* control, QWidget* parent);
    ~CFvViewCtrlWindow() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CFvViewCtrl* control_;
};

}  // namespace fv
