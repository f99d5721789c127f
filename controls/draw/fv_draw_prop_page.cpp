/*
 * Builds the control's modal property page. It has four directory rows, each with a label, a line
 * edit and a browse button, all taken from kRows, and a unit combo box below them. Each edit
 * starts with the control's property as read through get. A browse button replaces its own edit's
 * text with the chosen directory. OK writes every edit and the unit back through put and then
 * accepts; Cancel changes nothing.
 */
#include "controls/draw/fv_draw_prop_page.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/draw/fv_draw_ctrl.h"

namespace fv {
namespace {

namespace pa = platform::automation;

// Item i describes unit i, which is why the combo box index is passed straight to and from the
// Unit property.
constexpr const char* kUnits[] = {
    "0 - folUnitMm (1mm単位)",           "1 - folUnitMm100 (1/100mm単位)", "2 - folUnitPoint10 (1/10ﾎﾟｲﾝﾄ単位)",
    "3 - folUnitInch100 (1/100ｲﾝﾁ単位)", "4 - folUnitTwip (Twip単位)",     "5 - folUnitCpi10 (1/10CPI単位)",
    "6 - folUnitLpi10 (1/10LPI単位)",
};

}  // namespace

// The browsers' titles spell the word for directory as they always have,
// without "ﾄ".
const std::array<CFvDrawPropPage::Row, 4> CFvDrawPropPage::kRows = {{
    {"ﾌｫｰﾑﾌｧｲﾙ格納ﾃﾞｨﾚｸﾄﾘ", kFormPathEdit, kFormPathBrowse, "ﾌｫｰﾑﾌｧｲﾙ格納ﾃﾞｨﾚｸﾘの指定", "FormPath"},
    {"ｲﾒｰｼﾞﾌｧｲﾙ格納ﾃﾞｨﾚｸﾄﾘ", kImagePathEdit, kImagePathBrowse, "ｲﾒｰｼﾞﾌｧｲﾙ格納ﾃﾞｨﾚｸﾘの指定", "ImagePath"},
    {"ﾄﾞｷｭﾒﾝﾄﾌｧｲﾙ格納ﾃﾞｨﾚｸﾄﾘ", kDocumentPathEdit, kDocumentPathBrowse, "ﾄﾞｷｭﾒﾝﾄﾌｧｲﾙ格納ﾃﾞｨﾚｸﾘの指定", "DocumentPath"},
    {"作業ﾃﾞｨﾚｸﾄﾘ", kWorkPathEdit, kWorkPathBrowse, "作業ﾃﾞｨﾚｸﾘの指定", "WorkPath"},
}};

CFvDrawPropPage::CFvDrawPropPage(CFvDrawCtrl& control, QWidget* parent) : QDialog(parent), control_(control) {
    setWindowTitle(QString::fromUtf8("全般"));
    setFont(QFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 9));
    auto* grid = new QGridLayout;
    // edits_[i] is filled in row order so that Apply can pair it with kRows[i].property.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(row.edit_name);
        edit->setText(QString::fromStdString(control_.get(row.property).to_string()));
        auto* browse = new QPushButton(QString::fromUtf8("参照"), this);
        browse->setObjectName(row.button_name);
        // row refers into the static kRows, so capturing it by reference stays valid. The edit is
        // a child of the dialog and lives as long as the button.
        connect(browse, &QPushButton::clicked, this, [this, &row, edit] { Browse(row, *edit); });
        grid->addWidget(new QLabel(QString::fromUtf8(row.label), this), static_cast<int>(i), 0);
        grid->addWidget(edit, static_cast<int>(i), 1);
        grid->addWidget(browse, static_cast<int>(i), 2);
        edits_[i] = edit;
    }
    unit_list_ = new QComboBox(this);
    unit_list_->setObjectName(kUnitList);
    for (const char* unit : kUnits) unit_list_->addItem(QString::fromUtf8(unit));
    unit_list_->setCurrentIndex(control_.GetUnit());
    grid->addWidget(new QLabel(QString::fromUtf8("単位指定"), this), static_cast<int>(kRows.size()), 0);
    grid->addWidget(unit_list_, static_cast<int>(kRows.size()), 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Apply runs before accept, so the control already has the new values when the dialog
        // reports Accepted.
        Apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void CFvDrawPropPage::Apply() {
    for (std::size_t i = 0; i < kRows.size(); ++i)
        control_.put(kRows[i].property, pa::Variant(edits_[i]->text().toStdString()));
    // The combo box index is the unit value itself, as laid out in kUnits.
    control_.put("Unit", pa::Variant(static_cast<std::int32_t>(unit_list_->currentIndex())));
}

void CFvDrawPropPage::Browse(const Row& row, QLineEdit& edit) {
    // The directory browser opens at the edit's current text.
    const QString chosen = QFileDialog::getExistingDirectory(this, QString::fromUtf8(row.browse_title), edit.text());
    if (chosen.isEmpty()) return;  // cancelled
    edit.setText(chosen);
}

}  // namespace fv
