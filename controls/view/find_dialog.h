#pragma once
// CFindDialog: the find dialog over the viewer frame. It shows the
// control's search text and options; Prev and Next write them back into
// the control's find state and search backwards or forwards, and the
// dialog stays open for the next step; Cancel closes it. Typing in the
// search text forgets the last hit, so the next search starts from the page
// shown. The scope is kept and shown again; a search always covers the open
// document.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace fv {

class CFvViewCtrl;

class CFindDialog : public QDialog {
    Q_OBJECT
public:
    enum Item : int {
        kSearchText = 1008,
        kMatchCase = 1009,
        kWholeText = 1010,
        kScopeShown = 1011,
        kScopeAll = 1012,
        kPrevious = 1013,
        kNext = 3,
        kCancel = 1014,
    };

    CFindDialog(CFvViewCtrl& control, QWidget* parent);

private:
    void Search(bool backwards);

    CFvViewCtrl& control_;
    QLineEdit* text_;
    QCheckBox* match_case_;
    QCheckBox* whole_text_;
    QRadioButton* scope_shown_;
    QRadioButton* scope_all_;
};

}  // namespace fv
