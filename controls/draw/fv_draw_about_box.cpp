/*
 * Builds a modal About dialog. An icon spanning three grid rows sits on the left, two fixed name
 * lines and a description line sit in the middle, the version label sits beside the first name
 * line, and an OK button in the last column accepts the dialog.
 */
#include "controls/draw/fv_draw_about_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace fv {

FvDrawAboutBox::FvDrawAboutBox(const std::string& version, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About FvDraw Control"));
    setFont(QFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 9));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    auto* version_field = new QLabel(this);
    version_field->setObjectName(kVersionField);
    // The label is made even when the version is empty, so it can still be found by its object
    // name. "8.0" shows as "(8.0)".
    if (!version.empty()) version_field->setText(QString::fromStdString("(" + version + ")"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Folivra Ver.8 FvDraw Control"), this), 0, 1);
    grid->addWidget(version_field, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Folivra Ver.8 FvCore Module"), this), 1, 1, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("帳票の描画と印刷のコントロール"), this), 2, 1, 1, 2);
    // The icon and the button each span rows 0 to 2, so the three text rows stack between them.
    // The button keeps to the top of its span.
    grid->addWidget(buttons, 0, 3, 3, 1, Qt::AlignTop);
}

}  // namespace fv
