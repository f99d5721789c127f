// The control's dialogs worked as a user would: the test finds the modal
// dialog once it shows, works its controls by object name and closes it.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "controls/draw/fv_draw_about_box.h"
#include "controls/draw/fv_draw_prop_page.h"
#include "controls/draw/tests/draw_test_support.h"
#include "controls/printers/printer_setup_dialog.h"

namespace fv::testing {
namespace {

// Runs `user` on the front-most modal dialog once it shows.
void WhenShown(std::function<void(QDialog&)> user) {
    // A zero-delay timer fires from the event loop, and the dialog's own exec() runs that loop.
    // The callback therefore gets to see the dialog that the blocking call under test has opened.
    QTimer::singleShot(0, [user] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // While no modal dialog is up yet, the check is queued again for the next turn of the
            // loop.
            WhenShown(user);
            return;
        }
        user(*dialog);
    });
}

using DrawDialogsTest = DrawControlTest;

TEST_F(DrawDialogsTest, PrinterChosenInTheDialogsBecomesTheCurrentPrinter) {
    const auto printer_name = [&] { return host_->get("Printer").to_dispatch()->get("PrinterName").to_string(); };
    // The default current printer, which the dialog is expected to preselect.
    ASSERT_EQ(printer_name(), "Orvane_PDF");
    WhenShown([](QDialog& d) {
        auto* list = d.findChild<QComboBox*>(fvcore::CPrinterSetupDialog::kPrinterListSetup);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->currentText(), "Orvane_PDF") << "the current printer is preselected";
        const int a5 = list->findText("Orvane_A5");
        list->setCurrentIndex(a5);
        // setCurrentIndex never emits activated, since Qt raises that signal only on user
        // interaction, so the test emits it as a user's pick would.
        emit list->activated(a5);
        d.accept();
    });
    EXPECT_EQ(Result("ShowPrinterSetup", {pa::Variant("")}), folIdOk);
    EXPECT_EQ(printer_name(), "Orvane_A5");

    // Rejecting the print dialog answers folIdCancel and leaves the printer that was chosen
    // earlier.
    WhenShown([](QDialog& d) { d.reject(); });
    EXPECT_EQ(Result("ShowPrintDialogInternal", {pa::Variant("Orvane_PDF")}), folIdCancel);
    EXPECT_EQ(printer_name(), "Orvane_A5") << "a cancelled dialog changes nothing";
    WhenShown([](QDialog& d) {
        EXPECT_NE(d.findChild<QComboBox*>(fvcore::CPrinterSetupDialog::kPrinterListPrint), nullptr);
        d.accept();
    });
    // Accepting the print dialog makes the printer named in the call the current one.
    EXPECT_EQ(Result("ShowPrintDialogInternal", {pa::Variant("Orvane_PDF")}), folIdOk);
    EXPECT_EQ(printer_name(), "Orvane_PDF");
    // No WhenShown is queued: an unknown printer name is answered with an error and no dialog.
    EXPECT_EQ(Result("ShowPrinterSetup", {pa::Variant("No Such Printer")}), folErrPrinterNotExists);
}

TEST_F(DrawDialogsTest, ThePrinterPropertyTakesOnlyAPrinterAndOnlyWhileNothingIsOpen) {
    // The lowercase key finds the printer whose name has capitals, as the next check shows.
    auto a5 = host_->get("FvPrinters").to_dispatch()->get("Item", {pa::Variant("orvane_a5")}).to_dispatch();
    host_->put("Printer", pa::Variant(a5));
    EXPECT_EQ(host_->get("Printer").to_dispatch()->get("PrinterName").to_string(), "Orvane_A5");
    // A dispatch object that is not a printer is refused, and so, below, is a printer's name given
    // as a string.
    const RaisedError not_a_printer = ErrorOf([&] { host_->put("Printer", pa::Variant(host_->get("UserHeader"))); });
    EXPECT_EQ(not_a_printer.scode, 0x800A017Cu);
    EXPECT_EQ(not_a_printer.message, 20006u);
    EXPECT_EQ(ErrorOf([&] { host_->put("Printer", pa::Variant("Orvane_PDF")); }).message, 20006u);
    ASSERT_EQ(Result("StartDocument", {pa::Variant("x.cid"), pa::Variant("x")}), 0);
    // Once a document is open, even a genuine printer object is refused, with a different message.
    EXPECT_EQ(ErrorOf([&] { host_->put("Printer", pa::Variant(a5)); }).message, 20045u);
    EXPECT_EQ(Result("EndDocument"), 0);
}

TEST_F(DrawDialogsTest, ThePropertyPageEditsTheDirectoriesAndTheUnit) {
    host_->put("FormPath", pa::Variant("/old/forms"));
    // The page is modal, so the edits run from inside ShowPropertyPage's dialog loop.
    WhenShown([this](QDialog& page) {
        auto* forms = page.findChild<QLineEdit*>(CFvDrawPropPage::kFormPathEdit);
        ASSERT_TRUE(forms);
        EXPECT_EQ(forms->text().toStdString(), "/old/forms");
        // The list's index is the control's Unit; this control has Unit 1.
        EXPECT_EQ(page.findChild<QComboBox*>(CFvDrawPropPage::kUnitList)->currentIndex(), 1);
        page.findChild<QComboBox*>(CFvDrawPropPage::kUnitList)->setCurrentIndex(4);
        page.findChild<QLineEdit*>(CFvDrawPropPage::kImagePathEdit)->setText("/pictures");
        // The work directory chosen in the folder browser.
        WhenShown([this](QDialog& browser) {
            auto* files = qobject_cast<QFileDialog*>(&browser);
            ASSERT_TRUE(files);
            EXPECT_EQ(files->windowTitle().toStdString(), "作業ﾃﾞｨﾚｸﾘの指定");
            files->setDirectory(QString::fromStdString(dir_.path().string()));
            files->selectFile(QString::fromStdString(dir_.path().string()));
            // QFileDialog::accept is a slot, so it is invoked by name on the dialog.
            QMetaObject::invokeMethod(files, "accept");
        });
        page.findChild<QPushButton*>(CFvDrawPropPage::kWorkPathBrowse)->click();
        EXPECT_EQ(page.findChild<QLineEdit*>(CFvDrawPropPage::kWorkPathEdit)->text().toStdString(),
                  dir_.path().string());
        // OK applies the page to the control, which the property reads after ShowPropertyPage
        // returns then check.
        page.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    control_->ShowPropertyPage();
    EXPECT_EQ(host_->get("ImagePath").to_string(), "/pictures");
    EXPECT_EQ(host_->get("WorkPath").to_string(), dir_.path().string());
    EXPECT_EQ(host_->get("Unit").to_i4(), 4);
}

// Only the label found by its object name is checked for the version text.
TEST_F(DrawDialogsTest, TheAboutBoxShowsTheControlsVersion) {
    WhenShown([](QDialog& box) {
        EXPECT_EQ(box.windowTitle().toStdString(), "About FvDraw Control");
        EXPECT_EQ(box.findChild<QLabel*>(FvDrawAboutBox::kVersionField)->text().toStdString(), "(8.0.0.0)");
        box.accept();
    });
    Call("AboutBox");
}

}  // namespace
}  // namespace fv::testing
