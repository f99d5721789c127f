#pragma once
// CFvDrawPropPage: the control's property page ("全般"), on which a form
// designer edits the persisted settings: the form, picture, document and
// work directories (each with a folder browser) and the length unit.
// The page shows the control's values when it opens; OK writes them back
// through the control's properties.

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;

namespace fv {

class CFvDrawCtrl;

class CFvDrawPropPage : public QDialog {
public:
    // Object names of the page's controls (the ids of its dialog).
    static constexpr const char* kFormPathEdit = "203";
    static constexpr const char* kFormPathBrowse = "204";
    static constexpr const char* kImagePathEdit = "205";
    static constexpr const char* kImagePathBrowse = "206";
    static constexpr const char* kDocumentPathEdit = "207";
    static constexpr const char* kDocumentPathBrowse = "208";
    static constexpr const char* kWorkPathEdit = "209";
    static constexpr const char* kWorkPathBrowse = "210";
    static constexpr const char* kUnitList = "211";

    CFvDrawPropPage(CFvDrawCtrl& control, QWidget* parent);

    // The control takes the page's values (OK).
    void Apply();

private:
    struct Row {
        const char* label;
        const char* edit_name;
        const char* button_name;
        const char* browse_title;
        const char* property;
    };
    static const std::array<Row, 4> kRows;

    void Browse(const Row& row, QLineEdit& edit);

    CFvDrawCtrl& control_;
    std::array<QLineEdit*, 4> edits_{};
    QComboBox* unit_list_ = nullptr;
};

}  // namespace fv
