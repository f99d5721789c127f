// The print and print-setup dialogs, driven as a user would: the test finds
// the running modal dialog, works its controls by object name and presses
// OK or Cancel.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "controls/printers/cx_printers.h"
#include "controls/printers/printer_setup_dialog.h"
#include "engine/base/message_box.h"
#include "testsupport/testsupport.h"

namespace fvcore {
namespace {

int host_control;

QApplication& App() {
    static int argc = 1;
    static char name[] = "fvcore_dialog_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs `user` on the dialog once it is showing.
void WhenShown(std::function<void(QDialog&)> user) {
    QTimer::singleShot(0, [user] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            WhenShown(user);
            return;
        }
        user(*dialog);
    });
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        printers.InitPrinters(nullptr, &host_control);
    }
    testsupport::ScopedRegistry registry;
    CXPrinters printers;
};

TEST_F(Dialogs, SetupOnAnotherPrinterGivesThatPrinterTheSettings) {
    CXPrinter& full = printers.Item(std::string("Orvane_PDF"));
    CXPrinter& a5 = printers.Item(std::string("Orvane_A5"));
    const std::uint32_t full_paper = static_cast<std::uint32_t>(full.PaperSize());
    WhenShown([](QDialog& d) {
        auto* list = d.findChild<QComboBox*>(CPrinterSetupDialog::kPrinterListSetup);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->currentText(), "Orvane_PDF");  // preselected
        const int index = list->findText("Orvane_A5");
        list->setCurrentIndex(index);
        emit list->activated(index);
        auto* papers = d.findChild<QComboBox*>(CPrinterSetupDialog::kPaperList);
        papers->setCurrentIndex(papers->findText("Japanese Envelope Chou #3"));
        d.findChild<QRadioButton*>(CPrinterSetupDialog::kLandscape)->setChecked(true);
        d.accept();
    });
    EXPECT_EQ(printers.ShowPrintSetupDialog("orvane_pdf", nullptr), 1);
    EXPECT_EQ(printers.GetCurrentPrinter(), &a5);
    EXPECT_EQ(a5.PaperSize(), 73);
    EXPECT_EQ(a5.Orientation(), 2);
    EXPECT_EQ(a5.Settings().ChangeFlag, 0u);  // taken over, not recorded
    EXPECT_EQ(static_cast<std::uint32_t>(full.PaperSize()), full_paper);
    EXPECT_EQ(printers.ShowPrintSetupDialog("No Such Printer", nullptr), -10);
}

TEST_F(Dialogs, CancelChangesNothing) {
    CXPrinter& a5 = printers.Item(std::string("Orvane_A5"));
    WhenShown([](QDialog& d) {
        d.findChild<QRadioButton*>(CPrinterSetupDialog::kLandscape)->setChecked(true);
        d.reject();
    });
    EXPECT_EQ(printers.ShowPrintSetupDialog("Orvane_A5", nullptr), 2);
    EXPECT_EQ(a5.Orientation(), 1);
    EXPECT_EQ(printers.GetCurrentPrinter(), &a5);  // it became current before the dialog
}

TEST_F(Dialogs, ABackwardRangeComesBackInOrder) {
    long first = 1, last = 9;
    WhenShown([](QDialog& d) {
        EXPECT_TRUE(d.findChild<QComboBox*>(CPrinterSetupDialog::kPrinterListPrint));
        d.findChild<QSpinBox*>(CPrinterSetupDialog::kFromPage)->setValue(5);
        d.findChild<QSpinBox*>(CPrinterSetupDialog::kToPage)->setValue(2);
        d.accept();
    });
    EXPECT_EQ(printers.ShowPrintDialog("Orvane_PDF", nullptr, &first, &last), 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 5);
}

TEST_F(Dialogs, APrinterTheSpoolerCannotReadIsRefused) {
    // A queue that disappears after the collection was bound (its name
    // marks it as short-lived for the tests that compare queue lists).
    const std::string queue = testsupport::short_lived_queue_name();
    testsupport::run({"lpadmin", "-p", queue, "-E", "-v", "cups-pdf:/", "-m", "raw"});
    CXPrinters fresh;
    fresh.InitPrinters(nullptr, &host_control);
    testsupport::run({"lpadmin", "-x", queue});
    if (!fresh.FindByName(queue)) GTEST_SKIP() << "cannot add queues here";
    std::vector<std::string> boxes;
    fv::SetMessageBoxHandler([&](const std::string& text, unsigned, unsigned) {
        boxes.push_back(text);
        return fv::kIdOk;
    });
    WhenShown([queue](QDialog& d) {
        auto* list = d.findChild<QComboBox*>(CPrinterSetupDialog::kPrinterListSetup);
        const int index = list->findText(QString::fromStdString(queue));
        list->setCurrentIndex(index);
        emit list->activated(index);
        EXPECT_EQ(list->currentText(), "Orvane_A5");  // back to the accepted printer
        d.accept();
    });
    EXPECT_EQ(fresh.ShowPrintSetupDialog("Orvane_A5", nullptr), 1);
    fv::SetMessageBoxHandler({});
    EXPECT_EQ(boxes, std::vector<std::string>{"プリンタエラー"});
}

}  // namespace
}  // namespace fvcore
