// A machine without any printer (no print server at all): the presets say
// so, and the label print tells the user instead of doing nothing; the
// program goes on.
#include <gtest/gtest.h>

#include <QLabel>
#include <cstdlib>

#include "app/core/reports/f_label.h"
#include "app/core/reports/printer_presets.h"
#include "platform/forms/dialog_script.h"
#include "report_fixture.h"

namespace {

namespace pf = platform::forms;
using namespace orvane;

class NoPrinterTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        // Before the first question to a print server: libcups reads it once.
        setenv("CUPS_SERVER", "/nonexistent/orvane-cups.sock", 1);
        unsetenv("PRINTER");
        unsetenv("LPDEST");
        ReportTest::SetUp();
    }
};

TEST_F(NoPrinterTest, ThePresetsAnswerNoPrinterAndTheLabelSaysSo) {
    for (auto preset : {Printer_Set_A4, Printer_Set_Square, Printer_Set_Half}) EXPECT_EQ(preset(), -9);

    (new pf::Screen("B_Tokuisaki_Ment"))->show_modeless();
    std::string told;
    pf::DialogScript script;
    script.act([](QWidget& picker) {
        pf::click_control(picker, "Okbtn");
        pf::click_control(picker, "CancelBtn");
    });
    script.act([&told](QWidget& balloon) {
        if (auto* label = balloon.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            told = label->text().toStdString();
        pf::click_control(balloon, "cmdButtons");
    });
    F_Label_Show();
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(told, "プリンタがインストールされていません");
    EXPECT_FALSE(std::filesystem::exists(data_folder() / "labelsheet.cid"));
}

}  // namespace
