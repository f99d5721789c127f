// The printing of the program on the real drawing control made by its
// ProgID: the printer presets, the result texts, the single address label
// and what a print does with a form file that is missing, damaged or lacks
// a field.
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>

#include "app/core/reports/f_label.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_error_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/simulate.h"
#include "report_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pa = platform::automation;
namespace pf = platform::forms;
using namespace orvane;

using PrintingTest = report_test::ReportTest;

// The error balloon that opens next: its text read, then closed.
void read_balloon(pf::DialogScript& script, std::string* text) {
    script.act([text](QWidget& dialog) {
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            *text = label->text().remove(QStringLiteral("\r\n")).toStdString();
        pf::click_control(dialog, "cmdButtons");
    });
}

TEST_F(PrintingTest, EachPresetResetsTheControlAndGivesItsPrinterThePaper) {
    struct Case {
        const char* name;
        std::int32_t (*preset)();
        int size, length, width;  // hundredths of a millimetre
        int tolerance;            // the A4 preset sets no lengths: the queue's A4 gives them
    };
    const Case cases[] = {
        {"A4", Printer_Set_A4, 9, 29700, 21000, 50},
        {"square", Printer_Set_Square, 256, 22860, 22860, 0},
        {"half", Printer_Set_Half, 256, 11430, 22860, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report_Draw->get("Printer").to_dispatch()->put("Orientation", pa::Variant(2));
        ASSERT_EQ(c.preset(), 0);
        const Object_Ref printer = Report_Draw->get("Printer").to_dispatch();
        EXPECT_EQ(printer->get("PaperSize").to_i4(), c.size);
        EXPECT_NEAR(printer->get("PaperLength").to_i4(), c.length, c.tolerance);
        EXPECT_NEAR(printer->get("PaperWidth").to_i4(), c.width, c.tolerance);
        EXPECT_EQ(printer->get("PrintScale").to_i4(), 100);
        EXPECT_EQ(printer->get("Orientation").to_i4(), 1);
    }
}

TEST_F(PrintingTest, ADocumentLeftOpenIsAbandonedByTheNextPresetAndTheOneAfterItSucceeds) {
    const fs::path left = data_folder() / "left.cid";
    ASSERT_EQ(Draw_Call("StartDocument", {pa::Variant(left.string()), pa::Variant("途中")}), 0);
    EXPECT_EQ(Printer_Set_A4(), -2);
    EXPECT_FALSE(fs::exists(left)) << "the unfinished document is deleted";
    EXPECT_EQ(Printer_Set_A4(), 0);
}

TEST(ReportErrorText, EveryCodeOfTheTableAndTheRestAsThePendingError) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "正常終了"},
        {-1, "フォリブラドキュメントファイル未オープン"},
        {-2, "フォリブラドキュメントファイルオープン済み"},
        {-5, "フォリブラドキュメントファイルリードエラー"},
        {-7, "プリンタ出力指定済みです"},
        {-9, "プリンタがインストールされていません"},
        {-10, "指定されたプリンタが見つかりません"},
        {-17, "OLE オブジェクトの描画に失敗しました"},
        {-22, "用紙登録の権限がありません"},
        // No text of their own, and no run-time error pending.
        {-6, "(Err=0)"},
        {-23, "(Err=0)"},
        {-40, "(Err=0)"},
        {-101, "(Err=0)"},
        {5, "(Err=0)"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(Report_Error_Text(code), text) << code;
}

TEST_F(PrintingTest, ClickingAPositionMakesItAloneLightGreenAndEveryOpeningStartsAtTheFirst) {
    for (int opening = 0; opening < 2; ++opening) {
        auto* picker = new F_Label;
        picker->show_modeless();
        EXPECT_EQ(picker->Label_Position(), 1);
        for (int index : {11, 4}) {
            pf::simulate::mouse_click(picker->control("Ichi", index));
            EXPECT_EQ(picker->Label_Position(), index + 1);
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(picker->Shape_Color(i), i == index ? F_Label::Chosen_Color : F_Label::Free_Color) << i;
        }
        picker->unload();
        settle();
    }
}

// A form that cannot serve the label: the print says why beside the OK
// button, leaves no document behind and the control ready for the next.
TEST_F(PrintingTest, AFormFileMissingDamagedOrWithoutAFieldIsToldAndTheDocumentAbandoned) {
    const fs::path form = pf / "Folivra" / "Format" / "LabelSheet.fvf";
    const fs::path good = root.path() / "good.fvf";
    fs::copy_file(form, good);
    // The same sheet without the second name line of label 12.
    const fs::path formc = fs::path(ORVANE_BIN_DIR) / "orvane-formc";
    std::string source = testsupport::run({formc.string(), "dump", good.string()}).out;
    const std::size_t field = source.find("<FvData Name=\"SIMEI2_12\"");
    ASSERT_NE(field, std::string::npos);
    source.erase(field, source.find('\n', field) + 1 - field);
    testsupport::write_file(root.path() / "lacking.xml", source);
    const fs::path lacking = root.path() / "lacking.fvf";
    ASSERT_EQ(testsupport::run({formc.string(), "compile", (root.path() / "lacking.xml").string(), lacking.string()})
                  .exit_code,
              0);

    struct Case {
        const char* name;
        std::function<void()> make_form;
        const char* told;
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove(form); }, "ﾌｫｰﾑﾌｧｲﾙが見つかりません。(LabelSheet.fvf)"},
        {"damaged", [&] { testsupport::write_file(form, std::string(4096, 'x')); }, nullptr},
        {"without SIMEI2_12", [&] { fs::copy_file(lacking, form, fs::copy_options::overwrite_existing); },
         "ｲﾝﾃﾞｯｸｽが有効範囲にありません。(SIMEI2_12)"},
    };
    report_test::detail_screen("12", "100-0001", "東京都千代田区千代田1-1", "宮内 花子");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make_form();
        std::string told;
        {
            pf::DialogScript script;
            script.act([](QWidget& picker) {
                pf::simulate::mouse_click(static_cast<pf::Screen&>(picker).control("Ichi", 11));
                pf::click_control(picker, "Okbtn");
                pf::click_control(picker, "CancelBtn");
            });
            read_balloon(script, &told);
            F_Label_Show();
            EXPECT_EQ(script.unanswered(), 0u);
            EXPECT_EQ(script.steps_left(), 0u) << "one message, no preview";
        }
        if (c.told)
            EXPECT_EQ(told, c.told);
        else
            EXPECT_FALSE(told.empty());
        EXPECT_FALSE(fs::exists(data_folder() / "labelsheet.cid"));
        EXPECT_FALSE(Report_Form);
        // The control is free for the next print.
        const fs::path next = data_folder() / "next.cid";
        EXPECT_EQ(Draw_Call("StartDocument", {pa::Variant(next.string()), pa::Variant("次")}), 0);
        EXPECT_EQ(Draw_Call("AbortDocument"), 0);
    }
}

}  // namespace
