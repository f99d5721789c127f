// What stops an invoice print: a form file that is missing, a form that
// lacks a name, a page the control does not output. The routine closes its
// form and hands the failure back; the caller tells it once, and the
// program goes on printing. A failure of one invoice's own (a field whose
// mask refuses a text, a value that cannot be read, a list cell the form
// lacks) stops only that invoice; another terminal's lock stops the run.
#include <gtest/gtest.h>

#include <QLabel>
#include <regex>

#include "app/billing/seikyu_left_out.h"
#include "app/billing/seikyu_print.h"
#include "app/billing/seikyu_recipient_text.h"
#include "app/billing/tests/print_fixture.h"
#include "app/core/data/database_paths.h"
#include "app/core/records/print_records.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "platform/forms/dialog_script.h"
#include "platform/log/log.h"
#include "testsupport/database_lock.h"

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
    // Runs the routine (the run's print unless told) in a started document
    // and lets the caller's helper tell its failure; the balloon's text, and
    // whether the document stayed open.
    std::pair<std::string, bool> Run_And_Tell(Seikyu_Print_Result& result,
                                              Seikyu_Print_Result (*routine)() = Seikyu_Print_Meisai) {
        EXPECT_EQ(Printer_Set_A4(), 0);
        EXPECT_EQ(Draw_Call("StartDocument", {pa::Variant(Document().string()), pa::Variant("請求書")}), 0);
        result = routine();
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

// `count` times `kanji`.
std::string times(const char* kanji, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += kanji;
    return text;
}

// Any failure of one invoice's own leaves out that invoice, whole, named
// with its customer and what failed; the run's other invoices print: a
// slip whose recipient an older conversion left in bytes that are not
// UTF-8, a slip number beyond range, a list cell the invoice's rows reach
// that the form's list lacks (beyond its rows, or within them where a
// damaged file stores no cell), an address or name longer than the head's
// two lines show at 6 points (more than the customer screen takes).
TEST_F(Failures_Test, AnInvoiceThatFailsOnItsOwnIsLeftOutWholeAndNamedWhileTheOthersPrint) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string told;
    };
    const Case cases[] = {
        {"a recipient that is not UTF-8",
         [this] { temp("UPDATE W_SEIKYUS SET TDNAME = CAST(X'93CD82AF90E6' AS TEXT) WHERE TSCD = 2 AND EDA = 3;"); },
         "2 二番商店：読み取れない値があります。"},
        {"a slip number beyond range", [this] { temp("UPDATE W_SEIKYUS SET DNO = 1e300 WHERE TSCD = 2 AND EDA = 2;"); },
         "2 二番商店：読み取れない値があります。"},
        {"a list cell the form lacks",
         [this] {
             // A list of 20 rows: the invoice of 35 rows reaches beyond it.
             Changed_Form([](std::string& s) {
                 const std::size_t list = s.find("<FvList Name=\"List1\"");
                 const std::size_t end = s.find("</FvList>", list);
                 std::string rows =
                     std::regex_replace(s.substr(list, end - list), std::regex("ListRows=\"28\""), "ListRows=\"20\"");
                 rows = std::regex_replace(rows, std::regex(" *<Cell [^\n]*Row=\"2[0-7]\"[^\n]*\n"), "");
                 s.replace(list, end - list, rows);
             });
         },
         "2 二番商店：項目「List1 2,20」ｲﾝﾃﾞｯｸｽが有効範囲にありません。(List1 2,20)"},
        {"a list cell within the list's rows that the file stores none of",
         [this] {
             // All 28 rows, the cells of rows 20 to 27 stored as none.
             Changed_Form([](std::string& s) {
                 const std::size_t list = s.find("<FvList Name=\"List1\"");
                 const std::size_t end = s.find("</FvList>", list);
                 s.replace(list, end - list,
                           std::regex_replace(s.substr(list, end - list),
                                              std::regex(" *<Cell [^\n]*Row=\"2[0-7]\"[^\n]*\n"), ""));
             });
         },
         "2 二番商店：項目「List1 2,20」ｲﾝﾃﾞｯｸｽが有効範囲にありません。(List1 2,20)"},
        {"an address of 181 characters",
         [this] { temp("UPDATE W_SEIKYU SET TSADDR = '" + times("丁", 181) + "' WHERE TSCD = 2;"); },
         "2 二番商店：お客様の住所が長すぎて請求書に読める大きさで印刷できません。"},
        {"a name of 276 characters",
         [this] { temp("UPDATE W_SEIKYU SET TSNAME = '二番" + times("店", 274) + "' WHERE TSCD = 2;"); },
         "2 二番" + times("店", 274) + "：お客様の氏名が長すぎて請求書に読める大きさで印刷できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        temp("DELETE FROM W_SEIKYU; DELETE FROM W_SEIKYUS;");
        old("DELETE FROM T_URIAGE; DELETE FROM T_URIAGES;");
        data("DELETE FROM T_SEIKYU;");
        const std::pair<std::int64_t, const char*> customers[] = {{1, "一番商店"}, {2, "二番商店"}, {3, "三番商店"}};
        for (const auto& [tscd, name] : customers) {
            Invoice v;
            v.tscd = tscd;
            v.sno = 9040000 + tscd;
            v.name = name;
            if (tscd == 2) {
                v.slips = 5;
                v.goods = 6;  // 35 rows: more than a page
            }
            Store_Invoice(v);
        }
        c.prepare();
        ASSERT_TRUE(platform::log::open(dir / "Orvane.log"));
        const Seikyu_Print_Result result = Write(Seikyu_Print_Meisai, Printer_Set_A4);
        platform::log::close();
        EXPECT_TRUE(result.ok()) << result.text;
        EXPECT_EQ(result.refused, std::vector<std::string>{c.told});
        std::vector<std::string> printed;
        for (const Page& page : Read()) printed.push_back(page.Value("M_SEIKYUBANGOU") + " " + page.Value("M_NAME_1"));
        EXPECT_EQ(printed, (std::vector<std::string>{"9040001 一番商店 様", "9040003 三番商店 様"}))
            << "no page of the invoice left out";
        const std::string log = testsupport::read_file(dir / "Orvane.log");
        EXPECT_NE(log.find("the invoice of customer 2 was not printed"), std::string::npos) << log;
        Format_Folder = std::string(INVOICE_FORMS_DIR) + "/";
        fs::remove(dir / "Orvane.log");
    }
}

// A failure that is no one invoice's own stops the run and is told as
// before, the document abandoned, no invoice named as left out: another
// terminal holding a file the print reads (a form without a name every
// invoice sets, and a failed page, above). The shop reads which file is
// held, in its own words; the library's English goes to the log only.
TEST_F(Failures_Test, AnotherTerminalsLockStopsTheRunAndNamesNoInvoice) {
    for (std::int64_t tscd : {1, 2}) {
        Invoice v;
        v.tscd = tscd;
        v.sno = 9040000 + tscd;
        Store_Invoice(v);
    }
    Seikyu_View_Sno = 9040002;
    struct Case {
        const char* what;
        Seikyu_Print_Result (*routine)();
        std::string held;
        const char* told;
    };
    const Case cases[] = {
        {"the run, the archive its goods lines are read from", Seikyu_Print_Meisai, old_path,
         "他の端末がデータを使用中です。（OldDATA.mdb）"},
        {"the run, the work file its invoices are read from", Seikyu_Print_Meisai, temp_path,
         "他の端末がデータを使用中です。（Temp.Mdb）"},
        {"the reissue, the file its invoice is read from", Seikyu_Reissue_Meisai, data_path,
         "他の端末がデータを使用中です。（DATA.mdb）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seikyu_Print_Result result;
        std::pair<std::string, bool> told;
        ASSERT_TRUE(platform::log::open(dir / "Orvane.log"));
        {
            testsupport::HeldDatabaseLock other_terminal(c.held, testsupport::HeldDatabaseLock::Kind::Exclusive);
            told = Run_And_Tell(result, c.routine);
        }
        platform::log::close();
        EXPECT_EQ(result.outcome, Seikyu_Print_Result::Failed);
        EXPECT_TRUE(result.refused.empty());
        EXPECT_EQ(result.text, c.told);
        std::erase(told.first, '\n');  // the balloon's lines
        EXPECT_EQ(told.first, result.text);
        EXPECT_FALSE(told.second);
        EXPECT_FALSE(fs::exists(Document())) << "the abandoned document is removed";
        const std::string log = testsupport::read_file(dir / "Orvane.log");
        EXPECT_NE(log.find("the invoice print stopped"), std::string::npos) << log;
        EXPECT_NE(log.find("locked"), std::string::npos) << log;
        EXPECT_EQ(log.find("was not printed"), std::string::npos) << log;
        fs::remove(dir / "Orvane.log");
    }
}

// A stored invoice whose address its head cannot show at 6 points is told
// on its reissue before a page is output, and the document is abandoned.
TEST_F(Failures_Test, AReissueWithAnAddressTooLongToReadIsToldAndNothingPrinted) {
    Invoice v;
    v.address = times("丁", 181);
    Store_Invoice(v);
    Seikyu_View_Sno = v.sno;
    Seikyu_Print_Result result;
    const auto [told, open] = Run_And_Tell(result, Seikyu_Reissue_Standard);
    EXPECT_EQ(result.outcome, Seikyu_Print_Result::Failed);
    EXPECT_EQ(told, "お客様の住所が長すぎて請求書に読める大きさで印刷できません。");
    EXPECT_FALSE(open);
    EXPECT_FALSE(fs::exists(Document()));
}

// A slip's recipient the standard invoice's column cannot show whole at
// Seikyu_Recipient_Points (more than the slip screens take, with its
// honorific): the run leaves that invoice out, naming it, the slip and the
// field, and tells what lets the shop print it; the reissue tells it and
// prints nothing. A byte less prints whole.
TEST_F(Failures_Test, AStandardInvoicesRecipientTooLongToReadIsToldAndNothingOfItsInvoicePrinted) {
    const int most = Shrink_Field_Most(Seikyu_Recipient_Field, Seikyu_Recipient_Points);
    ASSERT_GE(most, 243) << "the slip screens' longest recipient stands";
    const std::string too_long = std::string(static_cast<std::size_t>(most - 2), 'x');  // with " 様", a byte over
    const std::string reason = "伝票No.2002のお届け先の氏名が長すぎて請求書に読める大きさで印刷できません。";
    for (std::int64_t tscd : {1, 2}) {
        Invoice v;
        v.tscd = tscd;
        v.sno = 9040000 + tscd;
        v.name = tscd == 1 ? "一番商店" : "二番商店";
        v.slips = 2;
        Store_Invoice(v);
    }
    temp("UPDATE W_SEIKYUS SET TDNAME = '" + too_long + "' WHERE DNO = 2002;");
    old("UPDATE T_URIAGE SET TDNAME = '" + too_long + "' WHERE DNO = 2002;");
    const Seikyu_Print_Result result = Write(Seikyu_Print_Standard, Printer_Set_A4);
    EXPECT_TRUE(result.ok()) << result.text;
    EXPECT_EQ(result.refused, std::vector<std::string>{"2 二番商店：" + reason});
    EXPECT_EQ(result.remedies, std::vector<std::string>{Seikyu_Invoice_Again_Text});
    std::vector<std::string> printed;
    for (const Page& page : Read()) printed.push_back(page.Value("M_SEIKYUBANGOU"));
    EXPECT_EQ(printed, std::vector<std::string>{"9040001"}) << "no page of the invoice left out";

    Seikyu_View_Sno = 9040002;
    Seikyu_Print_Result reissued;
    auto [told, open] = Run_And_Tell(reissued, Seikyu_Reissue_Standard);
    std::erase(told, '\n');  // the balloon's lines
    EXPECT_EQ(reissued.outcome, Seikyu_Print_Result::Failed);
    EXPECT_EQ(told, reason);
    EXPECT_FALSE(open);
    EXPECT_FALSE(fs::exists(Document()));

    temp("UPDATE W_SEIKYUS SET TDNAME = substr(TDNAME, 2) WHERE DNO = 2002;");
    const Seikyu_Print_Result whole = Write(Seikyu_Print_Standard, Printer_Set_A4);
    EXPECT_TRUE(whole.refused.empty());
    const std::vector<Page> pages = Read();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].Value("M_TODOKESAKI_02"), too_long.substr(1) + " 様");
    EXPECT_EQ(pages[1].Shown("M_TODOKESAKI_02"), too_long.substr(1) + " 様") << "the form's mask keeps it all";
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
    const Seikyu_Print_Result failed{
        Seikyu_Print_Result::Page_Failed, -17, "OLE オブジェクトの描画に失敗しました", {}, {}};
    EXPECT_TRUE(Seikyu_Print_Failure_Tell(failed, nullptr));
    EXPECT_EQ(told, "OLE オブジェクトの描画に失敗しました");
    EXPECT_EQ(Draw_Call("EndDocument"), 0);
    EXPECT_EQ(Read().size(), 1u);
    EXPECT_EQ(script.shown().size(), 1u) << "told once";
}

}  // namespace
}  // namespace billing_test
