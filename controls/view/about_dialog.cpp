/*
 * Builds the viewer control's About dialog and shows it from CFvViewCtrl::AboutBox. The dialog
 * puts an information icon in the first column across two rows, then one row per module holding
 * the fixed product text and a version label whose objectName is its id, 202 or 203, and finally
 * an OK button spanning all three columns that accepts. AboutBox asks the printers client for the
 * core version only when printers_ready_ is set; otherwise that version stays empty and its label
 * is blank.
 */
#include "controls/view/about_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

#include "controls/printers/printers_client.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/fv_view_module.h"

namespace fv {

QString CViewerAboutDialog::VersionText(const std::string& version) {
    // An empty version gives a null QString, so the label shows nothing; "8.1" gives "(8.1)".
    return version.empty() ? QString() : QStringLiteral("(%1)").arg(QString::fromStdString(version));
}

CViewerAboutDialog::CViewerAboutDialog(const std::string& viewer_version, const std::string& core_version,
                                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("1"));
    setWindowTitle(QStringLiteral("About FvView Control"));
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    const struct {
        const char* fixed;
        QString version;
        int id;
    } lines[] = {{"Folivra Ver.8 FvView Control", VersionText(viewer_version), 202},
                 {"Folivra Ver.8 FvCore Module", VersionText(core_version), 203}};
    int row = 0;
    for (const auto& line : lines) {
        layout->addWidget(new QLabel(QString::fromLatin1(line.fixed), this), row, 1);
        auto* version = new QLabel(line.version, this);
        version->setObjectName(QString::number(line.id));
        layout->addWidget(version, row, 2);
        ++row;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, row, 0, 1, 3);
}

void CFvViewCtrl::AboutBox() {
    std::string core_version;
    if (printers_ready_) printers_->GetModuleVersion(&core_version);
    // With no window_ the dialog has no parent; exec() runs it modally until OK closes it.
    CViewerAboutDialog dialog(ViewModuleVersion(), core_version, window_ ? window_->window() : nullptr);
    dialog.exec();
}

}  // namespace fv
