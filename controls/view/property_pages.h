#pragma once
// The viewer's two property pages, as a development host shows them for
// the control: "Control" (printing mode, automatic paper registration,
// unit, the two directories) and "Display" (tool bars, status bar, paper
// frame and unprintable region with their colours, the zoom). The pages
// keep no state of their own: Load reads the control's properties through
// its dispatch interface, Apply writes them back.

#include <QDialog>
#include <QLabel>
#include <QWidget>

#include "platform/automation/dispatch.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace fv {

class CScaleComboBox;

// A colour shown as a solid swatch; a double-click asks for another.
class CColorSwatch : public QLabel {
    Q_OBJECT
public:
    explicit CColorSwatch(QWidget* parent);
    std::uint32_t Color() const { return color_; }
    void SetColor(std::uint32_t color);
    // The colour dialog with the swatch's colour: true when one was chosen.
    bool ChooseColor();

signals:
    void ColorChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::uint32_t color_ = 0;  // 0x00BBGGRR
};

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void Load(platform::automation::Dispatch& control) = 0;
    virtual void Apply(platform::automation::Dispatch& control) = 0;
    bool IsModified() const { return modified_; }
    void SetModified(bool modified = true) { modified_ = modified; }

private:
    bool modified_ = false;
};

// "Control".
class CFvViewPropPage : public CPropertyPage {
    Q_OBJECT
public:
    explicit CFvViewPropPage(QWidget* parent = nullptr);
    void Load(platform::automation::Dispatch& control) override;
    void Apply(platform::automation::Dispatch& control) override;

private:
    // Browse: the folder chosen goes into the edit.
    void Browse(QLineEdit* edit, std::uint32_t title_id);

    QComboBox* print_mode_;
    QCheckBox* auto_add_form_;
    QComboBox* unit_;
    QLineEdit* document_path_;
    QLineEdit* work_path_;
};

// "Display".
class CFvViewDispPropPage : public CPropertyPage {
    Q_OBJECT
public:
    explicit CFvViewDispPropPage(QWidget* parent = nullptr);
    void Load(platform::automation::Dispatch& control) override;
    void Apply(platform::automation::Dispatch& control) override;
    CScaleComboBox* ZoomBox() const { return zoom_box_; }

private:
    // The zoom box takes values only in "Set Manually".
    void EnableZoomBox();

    QCheckBox* main_bar_;
    QCheckBox* page_bar_;
    QCheckBox* scale_bar_;
    QCheckBox* status_bar_;
    QCheckBox* show_frame_;
    CColorSwatch* frame_color_;
    QCheckBox* show_offset_;
    CColorSwatch* offset_color_;
    QButtonGroup* scale_mode_;
    CScaleComboBox* zoom_box_;
    // The carriers of the values the page computes.
    QLineEdit* tool_bars_edit_;
    QLineEdit* frame_color_edit_;
    QLineEdit* offset_color_edit_;
    QLineEdit* scale_edit_;
};

// The two pages in a dialog with OK, Cancel and Apply: 1 OK, 2 Cancel.
int ShowViewPropertyPages(platform::automation::Dispatch& control, QWidget* owner);

}  // namespace fv
