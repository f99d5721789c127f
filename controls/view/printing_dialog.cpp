/*
 * Builds the status dialog of a print job, which has four centred labels named by their item ids
 * and a Cancel button. It ties the dialog to this thread's shared print-job state: the constructor
 * points that state at the control, and Cancel marks it to abort.
 */
#include "controls/view/printing_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/view/print_job_state.h"
#include "controls/view/view_strings.h"
#include "engine/base/printf_format.h"

namespace fv {

CPrintingDialog::CPrintingDialog(CFvViewCtrl* control, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintingDialog"));
    setWindowTitle(QString::fromUtf8(ViewText("印刷", "Printing")));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    for (int item = kDocumentLine; item <= kPageLine; ++item) {
        auto* line = new QLabel(this);
        line->setObjectName(QString::number(item));
        line->setAlignment(Qt::AlignCenter);
        layout->addWidget(line);
        // The lines_ index is the item minus kDocumentLine, so items 201..204 map to 0..3. SetLine
        // and Line ignore any other item.
        lines_[item - kDocumentLine] = line;
    }
    auto* cancel = new QPushButton(QString::fromUtf8(ViewText("キャンセル", "Cancel")), this);
    cancel->setObjectName(QStringLiteral("2"));
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    connect(cancel, &QPushButton::clicked, this, &CPrintingDialog::OnCancel);
    // A new job's dialog takes over the Printing events of this thread.
    PrintJobState& state = CurrentPrintJobState();
    state.control = control;
    // first_call is reset so that the abort procedure sees the new job as not yet started.
    state.first_call = false;
}

void CPrintingDialog::SetLine(int item, const std::string& text) {
    if (item >= kDocumentLine && item <= kPageLine) lines_[item - kDocumentLine]->setText(QString::fromStdString(text));
}

QString CPrintingDialog::Line(int item) const {
    return item >= kDocumentLine && item <= kPageLine ? lines_[item - kDocumentLine]->text() : QString();
}

void CPrintingDialog::ShowNow() {
    show();
    repaint();
}

std::string CPrintingDialog::PageText(long page) {
    return FormatPrintf(std::string(ViewText("ページ %d", "Page %d")), MakeFormatArgs(page));
}

std::string CPrintingDialog::PortText(const std::string& port) {
    return FormatPrintf(std::string(ViewText("%s へ出力", "on %s")), MakeFormatArgs(port));
}

void CPrintingDialog::OnCancel() {
    // Only the flag is set here. The job stops when the abort procedure reads it at its next call,
    // while hide() just closes the dialog.
    CurrentPrintJobState().abort = true;
    hide();
}

}  // namespace fv
