#pragma once
// The scale tool bar: the zoom box (CScaleComboBox, its edit part a
// CScaleEdit) and the three fit buttons. The zoom box lists 25 % to 400 %
// and keeps at most one other value, at the top of its list; a typed value
// is read as the digits before "%" and held to 10 % .. 800 %.

#include <QComboBox>
#include <QLineEdit>

#include "controls/view/tool_bar_ex.h"

namespace fv {

class CFvViewFrame;

// The edit part: only digits and control characters are typed; Enter
// gives the focus to the combo box itself.
class CScaleEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CScaleEdit(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Without a frame (on a property page) it sends no notifications.
class CScaleComboBox : public QComboBox {
    Q_OBJECT
public:
    CScaleComboBox(CFvViewFrame* frame, QWidget* parent);

    // The fixed entries 25%, 50%, 75%, 100%, 150%, 200%, 400%.
    void FillList();
    // Shows the percentage, looked up in the list or inserted as its first
    // entry (replacing an earlier such entry while an entry is selected).
    void SelectScale(int percent);
    // The value of the selected entry, or of the typed text when none is
    // selected: 10 for an empty text or one starting with "%", held to
    // 10 .. 800; shown again when held, empty, or when `normalise`.
    int ReadScale(bool normalise);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

public:
    void hidePopup() override;

private:
    // The value read goes to the page view (notification 4098).
    void SendZoomChosen();

    CFvViewFrame* frame_;
};

class CScaleToolBar : public CToolBarEx {
    Q_OBJECT
public:
    CScaleToolBar(CFvViewFrame* frame, QWidget* parent);

    CScaleComboBox* ZoomBox() const { return zoom_box_; }

private:
    CScaleComboBox* zoom_box_;
};

}  // namespace fv
