/*
 * Builds and runs the printer setup and print dialogs over a CXPrinters collection. The dialog
 * shows the collection's printers, the chosen printer's papers and orientation, and, for printing,
 * a page range. It keeps its own DevMode copy and the last accepted printer, and reverts the list
 * when a chosen printer cannot be read. Run fills the opener's DevMode and runs the dialog
 * modally; on OK, TakeOver hands ChosenDevMode to the chosen printer and makes it current. Results
 * are 1 for OK, 2 for Cancel and -18 for failure.
 */
#include "controls/printers/printer_setup_dialog.h"

#include <strings.h>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/printers/cx_printers.h"
#include "controls/printers/printer_error.h"
#include "engine/base/message_box.h"
#include "platform/log/log.h"

namespace fvcore {
namespace pp = platform::printing;

CPrinterSetupDialog::CPrinterSetupDialog(bool setup_only, CXPrinters& printers, const std::string& printer_name,
                                         const pp::DevMode& dev_mode, QWidget* parent)
    : QDialog(parent), printers_(printers), setup_only_(setup_only), dev_mode_(dev_mode) {
    setWindowTitle(setup_only ? QStringLiteral("プリンタの設定") : QStringLiteral("印刷"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    printer_list_ = new QComboBox(this);
    printer_list_->setObjectName(setup_only ? kPrinterListSetup : kPrinterListPrint);
    // Printers are listed in collection order; the indices of this list are what accepted_index_
    // later holds.
    for (CXPrinter* p : printers_.NewEnum()) printer_list_->addItem(QString::fromStdString(p->Settings().PrinterName));
    form->addRow(QStringLiteral("プリンタ名"), printer_list_);
    paper_list_ = new QComboBox(this);
    paper_list_->setObjectName(kPaperList);
    form->addRow(QStringLiteral("用紙サイズ"), paper_list_);
    layout->addLayout(form);

    auto* orientation = new QGroupBox(QStringLiteral("印刷の向き"), this);
    auto* orientation_row = new QHBoxLayout(orientation);
    portrait_ = new QRadioButton(QStringLiteral("縦"), orientation);
    portrait_->setObjectName(kPortrait);
    landscape_ = new QRadioButton(QStringLiteral("横"), orientation);
    landscape_->setObjectName(kLandscape);
    orientation_row->addWidget(portrait_);
    orientation_row->addWidget(landscape_);
    layout->addWidget(orientation);

    // The page-range spin boxes are created only here, for the print variant. FromPage, ToPage and
    // SetPageRange test them for null.
    if (!setup_only) {
        auto* range = new QGroupBox(QStringLiteral("印刷範囲"), this);
        auto* range_row = new QHBoxLayout(range);
        from_page_ = new QSpinBox(range);
        from_page_->setObjectName(kFromPage);
        to_page_ = new QSpinBox(range);
        to_page_->setObjectName(kToPage);
        range_row->addWidget(from_page_);
        range_row->addWidget(to_page_);
        layout->addWidget(range);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The printer that opened the dialog; -1 when the list lacks it.
    int index = -1;
    // Case-insensitive match; with duplicate names the last matching entry wins.
    for (int i = 0; i < printer_list_->count(); ++i)
        if (strcasecmp(printer_list_->itemText(i).toStdString().c_str(), printer_name.c_str()) == 0) index = i;
    // Index -1 leaves nothing selected and no papers shown until the user picks a printer.
    printer_list_->setCurrentIndex(index);
    accepted_index_ = index;
    if (index >= 0) {
        accepted_name_ = printer_list_->itemText(index).toStdString();
        ShowPrinter(accepted_name_);
    }
    connect(printer_list_, &QComboBox::activated, this, &CPrinterSetupDialog::OnPrinterChosen);
}

void CPrinterSetupDialog::ShowPrinter(const std::string& name) {
    paper_list_->clear();
    // The spooler is read again only when the cached info belongs to another printer.
    if (!info_ || info_->name != name) info_ = pp::GetPrinterInfo(name);
    if (!info_) return;
    int current = -1;
    for (const pp::Paper& p : info_->papers) {
        // Selects the paper whose code equals the DevMode's paper_size. With no match, current
        // stays -1 and no paper is selected.
        if (p.code == dev_mode_.paper_size) current = paper_list_->count();
        paper_list_->addItem(QString::fromStdString(p.name), p.code);
    }
    paper_list_->setCurrentIndex(current);
    (dev_mode_.orientation == pp::kOrientLandscape ? landscape_ : portrait_)->setChecked(true);
}

void CPrinterSetupDialog::OnPrinterChosen(int index) {
    // Picking the accepted printer again keeps the current paper and orientation choices.
    if (index == accepted_index_) return;
    const std::string name = printer_list_->itemText(index).toStdString();
    // The wait cursor covers only the spooler read and is restored before any message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto info = pp::GetPrinterInfo(name);
    QApplication::restoreOverrideCursor();
    if (!info) {
        platform::log::write("printing", "printer dialog: " + name + " cannot be read");
        fv::ShowEngineMessageBox(PrinterMessageText(kMsgPrinterError), fv::kMbOk | fv::kMbIconExclamation,
                                 kMsgPrinterError);
        // The failed pick is undone, so the list, accepted_index_ and info_ keep describing the
        // same printer.
        printer_list_->setCurrentIndex(accepted_index_);
        return;
    }
    accepted_index_ = index;
    accepted_name_ = name;
    // Switching printers drops the previous paper and orientation in favour of the new printer's
    // own DevMode.
    dev_mode_ = info->dev_mode;
    info_ = std::move(info);
    ShowPrinter(name);
}

void CPrinterSetupDialog::SetPageRange(int first, int last) {
    if (!from_page_) return;
    // The bounds are ordered and clamped to 0..65535, and both spin boxes share them. For example,
    // first 5 and last 2 give range 2..5, with from 5 and to 2, which Run puts in order
    // afterwards.
    const int low = std::clamp(std::min(first, last), 0, 0xFFFF), high = std::clamp(std::max(first, last), 0, 0xFFFF);
    for (QSpinBox* box : {from_page_, to_page_}) box->setRange(low, high);
    from_page_->setValue(std::clamp(first, low, high));
    to_page_->setValue(std::clamp(last, low, high));
}

int CPrinterSetupDialog::FromPage() const { return from_page_ ? from_page_->value() : 0; }
int CPrinterSetupDialog::ToPage() const { return to_page_ ? to_page_->value() : 0; }

pp::DevMode CPrinterSetupDialog::ChosenDevMode() const {
    pp::DevMode dm = dev_mode_;
    dm.device_name = accepted_name_;
    // If neither radio button is checked, as when no printer was shown, portrait is used.
    dm.orientation = landscape_->isChecked() ? pp::kOrientLandscape : pp::kOrientPortrait;
    const int paper = paper_list_->currentIndex();
    // The combo index maps into info_->papers because ShowPrinter added the papers in that order.
    // With no selection, the DevMode keeps its paper fields; sizes are narrowed to 16 bits.
    if (info_ && paper >= 0 && paper < static_cast<int>(info_->papers.size())) {
        const pp::Paper& p = info_->papers[static_cast<size_t>(paper)];
        dm.paper_size = static_cast<std::int16_t>(p.code);
        dm.form_name = p.name;
        dm.paper_width = static_cast<std::int16_t>(p.width);
        dm.paper_length = static_cast<std::int16_t>(p.length);
    }
    return dm;
}

namespace {

// The dialog's settings go to the printer chosen in it, which becomes the
// current printer: 0, or -18 when it is not a printer of the collection.
long TakeOver(CXPrinters& printers, CXPrinter& opener, const CPrinterSetupDialog& dialog) {
    const std::string chosen = dialog.ChosenPrinter();
    if (chosen.empty()) return -18;
    // The opener is matched by spooler name first, so its own object receives the settings.
    // Otherwise the collection is searched by name, and a miss gives -18.
    CXPrinter* target = chosen == opener.SpoolerName() ? &opener : printers.FindByName(chosen);
    if (!target) return -18;
    target->TakeDevMode(dialog.ChosenDevMode());
    printers.SetCurrentPrinter(target);
    return 0;
}

long Run(CXPrinters& printers, CXPrinter& printer, QWidget* owner, long* first_page, long* last_page) {
    // A null first_page selects the setup variant; RunPrintDialog makes sure both pointers are set
    // for the print variant.
    const bool setup_only = first_page == nullptr;
    try {
        const pp::DevMode* dm = printer.FillDevMode();
        if (!dm) return -18;
        CPrinterSetupDialog dialog(setup_only, printers, printer.SpoolerName(), *dm, owner);
        if (!setup_only) dialog.SetPageRange(static_cast<int>(*first_page), static_cast<int>(*last_page));
        // Any result other than Accepted counts as Cancel (2), and nothing is taken over.
        const int answer = dialog.exec() == QDialog::Accepted ? 1 : 2;
        if (answer != 1) return answer;
        // Settings are applied before the pages are written, so on -18 the caller's page values
        // stay unchanged.
        if (const long taken = TakeOver(printers, printer, dialog); taken != 0) return taken;
        // Pages are returned in ascending order, whatever order the user entered.
        if (!setup_only) {
            *first_page = std::min(dialog.FromPage(), dialog.ToPage());
            *last_page = std::max(dialog.FromPage(), dialog.ToPage());
        }
        return 1;
    } catch (const PrinterError& e) {
        platform::log::write("printing", std::string("printer dialog: ") + e.what());
        fv::ShowEngineMessageBox(PrinterMessageText(kMsgPrinterError), fv::kMbOk | fv::kMbIconExclamation,
                                 kMsgPrinterError);
        return -18;
    }
}

}  // namespace

long RunPrintSetupDialog(CXPrinters& printers, CXPrinter& printer, QWidget* owner) {
    return Run(printers, printer, owner, nullptr, nullptr);
}

long RunPrintDialog(CXPrinters& printers, CXPrinter& printer, QWidget* owner, long* first_page, long* last_page) {
    // Both page pointers are required; a missing one fails with -18 before any dialog is shown.
    if (!first_page || !last_page) return -18;
    return Run(printers, printer, owner, first_page, last_page);
}

}  // namespace fvcore
