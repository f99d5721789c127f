// What stops an invoice print: a form file that is missing, a form that
// lacks a name, a page the control does not output. The routine closes its
// form and hands the failure back; the caller tells it once, and the
// program goes on printing. A field whose mask refuses a text stops only
// the invoice it belongs to.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/billing/seikyu_print.h"
#include "app/billing/tests/print_fixture.h"
#include "app/core/data/database_paths.h"
#include "app/core/records/print_records.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "platform/forms/dialog_script.h"

namespace billing_test {
namespace {

using namespace orvane;
namespace fs = std::filesystem;
namespace pa = platform::automation;
namespace pf = platform::forms;

class Failures_Test : public Print_Test {
protected:
    // A copy of the built detailed form, its source changed by `edit`, in a
    // format folder of its own.
    void Changed_Form(const std::function<void(std::string&)>& edit) {
        const fs::path folder = dir / "Format";
        fs::create_directories(folder);
        const fs::path formc = fs::path(ORVANE_BIN_DIR) / "orvane-formc";
        std::string source =
            testsupport::run({formc.string(), "dump", std::string(INVOICE_FORMS_DIR) + "/明細請求書.FVF"}).out;
        edit(source);
        testsupport::write_file(folder / "form.xml", source);
        ASSERT_EQ(testsupport::run(
                      {formc.string(), "compile", (folder / "form.xml").string(), (folder / "明細請求書.FVF").string()})
                      .exit_code,
                  0);
        Format_Folder = folder.string() + "/";
    }
    // Runs the routine in a started document and lets the caller's helper
    // tell its failure; the balloon's text, and whether the document stayed open.
    std::pair<std::string, bool> Run_And_Tell(Seikyu_Print_Result& result) {
        EXPECT_EQ(Printer_Set_A4(), 0);
        EXPECT_EQ(Draw_Call("StartDocument", {pa::Variant(Document().string()), pa::Variant("請求書")}), 0);
        result = Seikyu_Print_Meisai();
        EXPECT_FALSE(Report_Form) << "the form is closed however the print ends";
        pf::DialogScript script;
        std::string told;
        script.act([&told](QWidget& dialog) {
            if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
                told = label->text().remove(QStringLiteral("\r\n")).toStdString();
            pf::click_control(dialog, "cmdButtons");
        });
        const bool open = Seikyu_Print_Failure_Tell(result, nullptr);
        return {told, open};
    }
};

TEST_F(Failures_Test, AFormThatCannotServeIsToldAndTheDocumentAbandoned) {
    Invoice v;
    v.slips = 5;
    v.goods = 6;  // 35 rows: two pages
    Store_Invoice(v);
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string told;
    };
    const Case cases[] = {
        {"no form file", [this] { Format_Folder = (dir / "nowhere").string() + "/"; }, "ﾌｫｰﾑﾌｧｲﾙが見つかりません。"},
        {"a name missing",
         [this] {
             Changed_Form([](std::string& s) {
                 const std::size_t at = s.find("<FvData Name=\"M_KONKAI\"");
                 s.erase(at, s.find('\n', at) + 1 - at);
             });
         },
         "ｲﾝﾃﾞｯｸｽが有効範囲にありません。(M_KONKAI)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        Seikyu_Print_Result result;
        const auto [told, open] = Run_And_Tell(result);
        EXPECT_EQ(result.outcome, Seikyu_Print_Result::Failed);
        EXPECT_EQ(told, c.told);
        EXPECT_FALSE(open);
        EXPECT_FALSE(fs::exists(Document())) << "the abandoned document is removed";
        EXPECT_EQ(Draw_Call("EndDocument"), -1) << "no document is left open";
        Format_Folder = std::string(INVOICE_FORMS_DIR) + "/";
    }
    // The program goes on: the next print writes its pages.
    ASSERT_TRUE(Write(Seikyu_Print_Meisai, Printer_Set_A4).ok());
    EXPECT_EQ(Read().size(), 2u);
}

// A value a field refuses leaves out that one invoice, whole, named with
// its customer and the field; the run's other invoices print.
TEST_F(Failures_Test, AnInvoiceAFieldRefusesIsLeftOutWholeAndNamedWhileTheOthersPrint) {
    // A numeric mask takes the previous amount 0 of page 1 and refuses the
    // "******" of every page after the first.
    Changed_Form([](std::string& s) {
        const std::size_t at = s.find("<FvData Name=\"M_ZENKAI\"");
        const std::size_t format = s.find("Format=\"", at) + 8;
        s.replace(format, s.find('"', format) - format, "ZZZZZZZZZZ");
    });
    const std::pair<std::int64_t, const char*> customers[] = {{1, "一番商店"}, {2, "二番商店"}, {3, "三番商店"}};
    for (const auto& [tscd, name] : customers) {
        Invoice v;
        v.tscd = tscd;
        v.sno = 9040000 + tscd;
        v.name = name;
        v.zenzan = 0;
        if (tscd == 2) {
            v.slips = 5;
            v.goods = 6;  // 35 rows: a second page, which the field refuses
        }
        Store_Invoice(v);
    }
    const Seikyu_Print_Result result = Write(Seikyu_Print_Meisai, Printer_Set_A4);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.refused, std::vector<std::string>{"2 二番商店：項目「M_ZENKAI」値が不正です。(Text)"});
    std::vector<std::string> printed;
    for (const Page& page : Read()) printed.push_back(page.Value("M_SEIKYUBANGOU") + " " + page.Value("M_NAME_1"));
    EXPECT_EQ(printed, (std::vector<std::string>{"9040001 一番商店 様", "9040003 三番商店 様"}))
        << "no page of the refused invoice";

    pf::DialogScript script;
    std::string told;
    script.act([&told](QWidget& dialog) {
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            told = label->text().remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).toStdString();
        pf::click_control(dialog, "cmdButtons");
    });
    Seikyu_Refused_Tell(result, nullptr);
    EXPECT_EQ(told,
              "次の得意先の請求書は印刷できません。ほかの請求書は印刷します。2 二番商店：項目「M_ZENKAI」値が不正です。"
              "(Text)直してから請求書を再発行して下さい。");
}

TEST_F(Failures_Test, AFailedPageLeavesTheDocumentToItsCaller) {
    Invoice v;
    Store_Invoice(v);
    // Without a started document the page has nowhere to go.
    EXPECT_EQ(Printer_Set_A4(), 0);
    const Seikyu_Print_Result lost = Seikyu_Print_Meisai();
    EXPECT_EQ(lost.outcome, Seikyu_Print_Result::Page_Failed);
    EXPECT_EQ(lost.code, -19);
    EXPECT_EQ(lost.text, "プリンタ制御エラー");
    EXPECT_FALSE(Report_Form);

    // A page that failed after others: the caller tells it once and ends the
    // document itself, with the pages written before the failure.
    EXPECT_EQ(Draw_Call("StartDocument", {pa::Variant(Document().string()), pa::Variant("請求書")}), 0);
    ASSERT_TRUE(Seikyu_Print_Meisai().ok());
    pf::DialogScript script;
    std::string told;
    script.act([&told](QWidget& dialog) {
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            told = label->text().remove(QStringLiteral("\r\n")).toStdString();
        pf::click_control(dialog, "cmdButtons");
    });
    const Seikyu_Print_Result failed{Seikyu_Print_Result::Page_Failed, -17, "OLE オブジェクトの描画に失敗しました", {}};
    EXPECT_TRUE(Seikyu_Print_Failure_Tell(failed, nullptr));
    EXPECT_EQ(told, "OLE オブジェクトの描画に失敗しました");
    EXPECT_EQ(Draw_Call("EndDocument"), 0);
    EXPECT_EQ(Read().size(), 1u);
    EXPECT_EQ(script.shown().size(), 1u) << "told once";
}

}  // namespace
}  // namespace billing_test
