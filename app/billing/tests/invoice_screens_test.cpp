// The screens after the invoice run, offscreen in a program folder of its
// own with the installation's invoice forms, the real drawing control and
// viewer, and the local PDF queue as every printer: the commit with its
// question, document and preview; the reprint screen paging and printing
// from a start page; the invoice view from DATA.mdb and from the archive,
// its reissue and its cancel refreshing the invoice list. Rows are read
// back with the sqlite3 program, documents with pdfinfo.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QLabel>
#include <QPushButton>

#include "app/billing/b_seikyu_list.h"
#include "app/billing/b_seikyu_ment.h"
#include "app/billing/b_seikyu_reprint.h"
#include "app/billing/billing_services.h"
#include "app/billing/seikyu_commit.h"
#include "app/billing/seikyu_commit_rows.h"
#include "app/billing/seikyu_data_create.h"
#include "app/billing/seikyu_delete.h"
#include "app/billing/seikyu_install.h"
#include "app/billing/seikyu_left_out.h"
#include "app/billing/seikyu_print.h"
#include "app/billing/seikyu_show.h"
#include "app/core/program/engine_registration.h"
#include "app/core/program/settings.h"
#include "app/core/program/startup.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/file_lookup.h"
#include "app/core/reports/print_preview.h"
#include "app/core/reports/report_draw.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/tests/preview_step.h"
#include "app/core/tests/program_fixture.h"
#include "app/core/tests/question_answers.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/masters/tokuisaki_ment_services.h"
#include "app/masters/tokuisaki_save.h"
#include "controls/draw/tests/printed_pdf.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/log/log.h"
#include "testsupport/cups/own_print_jobs.h"
#include "testsupport/database_lock.h"
#include "testsupport/shop/other_terminal.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;
namespace pa = platform::automation;

namespace {

class Invoice_Screens : public program_fixture::ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        ASSERT_TRUE(DB_Connect());
        System_Table_Create();
        System_Load();
        System_Rec.SEIKYUSHO = -1;  // the detailed form
        Format_Folder = std::string(INVOICE_FORMS_DIR) + "/";
        Engine_Libraries_Register(ORVANE_BIN_DIR);
        Report_Draw = Report_Draw_Make(host_);
        ASSERT_TRUE(Report_Draw);
        Printer_Names = {"", "Orvane_PDF", "Orvane_PDF", "Orvane_PDF", "Orvane_PDF"};
        // Three month-end customers with five slips of six goods lines each
        // (two pages of the detailed form apiece); customer 1 also with a
        // payment on the closing date and one on the day after.
        std::string script = R"(
INSERT INTO M_TANI (TANI, TANINM) VALUES (1, '本') ON CONFLICT(TANI) DO UPDATE SET TANINM = excluded.TANINM;
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME) VALUES
  (1, '山田花店', 1, 0, 99), (2, '鈴木商店', 1, 0, 99), (3, '佐藤生花', 1, 0, 99);
INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN, NEBIKI) VALUES (1, '2009-12-31', 3000, 0), (1, '2010-01-01', 500, 0);
)";
        for (int c = 1; c <= 3; ++c)
            for (int s = 1; s <= 5; ++s) {
                const int dno = c * 100 + s;
                script += "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, HINMEI, TOTAL, TAX) VALUES (" +
                          std::to_string(dno) + ", " + std::to_string(c) + ", 1, '2009-12-0" + std::to_string(s) +
                          "', '花束', 6000, 444);\n";
                for (int g = 1; g <= 6; ++g)
                    script += "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANI, TANKA, KIN) VALUES (" +
                              std::to_string(dno) + ", " + std::to_string(g) + ", '品物" + std::to_string(g) +
                              "', 1, 1, 1000, 1000);\n";
            }
        data(script);
    }

    void TearDown() override {
        for (pf::Screen* s : pf::Screen::loaded_screens()) s->unload();
        Set_Seikyu_Commit({});
        Set_Seikyu_List_Show({});
        Set_Seikyu_Reprint_Show({});
        Set_Ment_Invoice_View({});
        Report_Form.reset();
        Report_Draw.reset();
        Printer_Names = {};
        ProgramFolder::TearDown();
    }

    std::string data(const std::string& script) { return trimmed(sql(pf / "DataBase" / "DATA.mdb", script)); }
    std::string old(const std::string& script) { return trimmed(sql(pf / "DataBase" / "OldDATA.mdb", script)); }
    std::string temp(const std::string& script) { return trimmed(sql(pf / "DataBase" / "Temp.Mdb", script)); }
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    fs::path document() const { return fs::path(Report_Data_Folder) / "Seikyu.cid"; }

    // The candidates of 31 December 2009, ticked as `ticks` says
    // ("SIMEFLG, PRINTFLG" per customer code).
    void Candidates(const std::string& ticks = "-1, -1") {
        Seikyu_Data_Create(99, std::chrono::year{2009} / 12 / 31);
        temp("UPDATE W_SEIKYU SET (SIMEFLG, PRINTFLG) = (" + ticks + ");");
    }

    // Commits with "はい", the preview's page count taken and the preview
    // closed; the balloons shown on the way are kept in `told`.
    int Commit(std::vector<std::string>* told = nullptr) {
        pf::DialogScript script;
        int pages = -1;
        answer(script, 0);
        script.act([&](QWidget& window) {
            if (auto* view = dynamic_cast<Print_View*>(&window)) {
                pages = view->FvView()->get("FvDocument").to_dispatch()->get("AllPages").to_i4();
                pf::click_control(*view, "B2");
                return;
            }
            std::string message;
            if (auto* label = window.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
                message = label->text().remove(QStringLiteral("\r\n")).toStdString();
            if (told) told->push_back(message);
            pf::click_control(window, "cmdButtons");
        });
        Seikyu_Commit_Run(&host_);
        return pages;
    }

    static B_Seikyu_Reprint* reprint() {
        return dynamic_cast<B_Seikyu_Reprint*>(pf::Screen::find_screen("B_Seikyu_Reprint"));
    }
    static B_Seikyu_Ment* view() { return dynamic_cast<B_Seikyu_Ment*>(pf::Screen::find_screen("B_Seikyu_Ment")); }
    static std::string shown(const char* name) {
        QLabel* label = view()->field(name);
        return label && label->isVisibleTo(view()) ? label->text().toStdString() : "(hidden)";
    }

    // A picture of the screen in the build's test-output folder, for a
    // person to look at.
    static void Picture(QWidget* screen, const std::string& name) {
        settle();
        const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
        fs::create_directories(shots);
        EXPECT_TRUE(screen->grab().save(QString::fromStdString((shots / (name + ".png")).string())));
    }

    QWidget host_;
};

TEST_F(Invoice_Screens, TheCommitWritesOneDocumentOfTheTickedInvoicesAndEmptiesTheWorkTable) {
    Candidates();
    temp("UPDATE W_SEIKYU SET PRINTFLG = 0 WHERE TSCD = 3;");
    EXPECT_EQ(Commit(), 4) << "two pages for each of the two invoices ticked for printing";
    EXPECT_EQ(data("SELECT SNO, TSCD, SMDATE FROM T_SEIKYU ORDER BY TSCD;"),
              "9120001|1|2009-12-31\n9120002|2|2009-12-31\n9120003|3|2009-12-31");
    EXPECT_EQ(old("SELECT COUNT(*), MIN(SNO), MAX(SNO) FROM T_URIAGE;"), "15|9120001|9120003");
    EXPECT_EQ(old("SELECT NNO, NYDATE, SNO FROM T_NYUKIN;"), "1|2009-12-31|9120001");
    EXPECT_EQ(data("SELECT NYDATE, SNO FROM T_NYUKIN;"), "2010-01-01|0");
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_SEIKYU;"), "0");
    EXPECT_TRUE(fs::exists(document()));
}

TEST_F(Invoice_Screens, NoAnswerYesNoTickNoPrintTickChangeNothingOrPrintNothing) {
    Candidates("0, -1");
    pf::DialogScript quiet;
    Seikyu_Commit_Run(&host_);
    EXPECT_TRUE(quiet.shown().empty()) << "no question without a candidate ticked for closing";
    temp("UPDATE W_SEIKYU SET SIMEFLG = -1;");
    pf::DialogScript no;
    answer(no, 1);
    Seikyu_Commit_Run(&host_);
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_SEIKYU;"), "0");
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_SEIKYU;"), "3");

    temp("UPDATE W_SEIKYU SET PRINTFLG = 0;");
    pf::DialogScript yes;
    answer(yes, 0);
    Seikyu_Commit_Run(&host_);
    EXPECT_EQ(yes.shown().size(), 1u) << "committed without a document or a preview";
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_SEIKYU;"), "3");
    EXPECT_FALSE(fs::exists(document()));
}

// A document that cannot be written (here a folder holding its name): the
// invoices are committed, the user is told why nothing was printed, and no
// preview opens.
TEST_F(Invoice_Screens, ADocumentThatCannotBeWrittenIsToldAndTheInvoicesStayCommitted) {
    Candidates();
    fs::create_directories(document() / "in the way");
    std::vector<std::string> told;
    EXPECT_EQ(Commit(&told), -1) << "no preview";
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_SEIKYU;"), "3");
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_SEIKYU;"), "0");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "フォリブラドキュメントファイル作成エラー");
}

// Another terminal holds DATA.mdb through the whole commit: every
// candidate is told as not closed for that reason and logged, nothing is
// committed, no document is started. Once the other terminal is done, the
// same run commits and prints.
TEST_F(Invoice_Screens, AnotherTerminalsLockIsToldAsTheCommitsFailureAndNothingIsPrinted) {
    Candidates();
    ASSERT_TRUE(platform::log::open(root.path() / "Orvane.log"));
    std::vector<std::string> told;
    {
        testsupport::HeldDatabaseLock other_terminal(pf / "DataBase" / "DATA.mdb");
        EXPECT_EQ(Commit(&told), -1) << "no preview";
    }
    platform::log::close();
    ASSERT_EQ(told.size(), 1u);
    std::erase(told[0], '\n');  // the balloon's lines of 40 characters
    EXPECT_EQ(told[0],
              "得意先コード 1 の請求締めができませんでした（他の端末がデータを使用中です。）。"
              "得意先コード 2 の請求締めができませんでした（他の端末がデータを使用中です。）。"
              "得意先コード 3 の請求締めができませんでした（他の端末がデータを使用中です。）。"
              "これらの得意先は締める前のままです。");
    const std::string log = testsupport::read_file(root.path() / "Orvane.log");
    for (const char* customer : {"customer 1 ", "customer 2 ", "customer 3 "})
        EXPECT_NE(log.find(std::string("the invoice of ") + customer + "was not committed"), std::string::npos)
            << customer << log;
    EXPECT_FALSE(fs::exists(document()));
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_SEIKYU; SELECT COUNT(*) FROM S_SNO;"), "0\n0");
    EXPECT_EQ(old("SELECT COUNT(*) FROM T_URIAGE;"), "0");
    EXPECT_EQ(temp("SELECT TSCD, SIMEFLG, PRINTFLG, SNO FROM W_SEIKYU ORDER BY TSCD;"),
              "1|-1|-1|0\n2|-1|-1|0\n3|-1|-1|0")
        << "the candidates stay ticked for the next try";

    told.clear();
    EXPECT_EQ(Commit(&told), 6);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_SEIKYU;"), "3");
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_SEIKYU;"), "0");
}

// The reprint screen pages within the document it opened and prints from
// the start page to the last, the document's path naming the job.
TEST_F(Invoice_Screens, TheReprintPagesWithinTheDocumentAndPrintsFromTheStartPage) {
    Candidates();
    temp("UPDATE W_SEIKYU SET SIMEFLG = 0 WHERE TSCD = 3;");
    ASSERT_EQ(Commit(), 4);
    // An old spelling of the name is found as well.
    fs::rename(document(), fs::path(Report_Data_Folder) / "seikyu.CID");
    B_Seikyu_Reprint_Show(&host_);
    B_Seikyu_Reprint* screen = reprint();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("L_MaxPage"))->text().toStdString(), "(総4ﾍﾟｰｼﾞ)");
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("Print_Cap"))->text().toStdString(),
              "印刷先ﾌﾟﾘﾝﾀは Orvane_PDFです。");
    Picture(screen, "B_Seikyu_Reprint");

    // What is typed into the page field, and the page shown after leaving it.
    struct Typed {
        const char* text;
        const char* field;
    };
    for (const Typed t : {Typed{"0", "1"}, Typed{"99", "4"}, Typed{"", "1"}, Typed{"3", "3"}}) {
        focus(screen->In_Page());
        screen->In_Page()->Set_Text(t.text);
        focus(screen->findChild<QPushButton*>(QStringLiteral("B2")));
        EXPECT_EQ(screen->In_Page()->Text(), t.field) << "typed " << t.text;
        EXPECT_EQ(screen->FvView()->get("Page").to_i4(), std::stoi(t.field));
    }
    screen->B_AFT_Click();
    screen->B_AFT_Click();
    EXPECT_EQ(screen->In_Page()->Text(), "4") << "no page after the last";
    for (int i = 0; i < 4; ++i) screen->B_BEF_Click();
    EXPECT_EQ(screen->In_Page()->Text(), "1") << "no page before the first";

    // A commit while the screen is open writes a new document; the screen
    // keeps the one it opened.
    temp("UPDATE W_SEIKYU SET SIMEFLG = -1;");
    EXPECT_EQ(Commit(), 2);
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_SEIKYU;"), "3");
    EXPECT_EQ(screen->FvView()->get("FvDocument").to_dispatch()->get("AllPages").to_i4(), 4);

    screen->In_Page()->Set_Text("3");
    const auto submitted = fs::file_time_type::clock::now();
    const std::string job_name = (fs::path(Report_Data_Folder) / "Seikyu.cid").string();
    pf::DialogScript none;
    const testsupport::OwnPrintJobs jobs;
    screen->B2_Click();
    EXPECT_TRUE(none.shown().empty()) << "printed without a message";
    const int job = jobs.only();
    ASSERT_GT(job, 0);
    EXPECT_EQ(fv::testing::JobTitle(job), job_name) << "the job is named by the document's path";
    const auto pdf = testsupport::take_printed_pdf(job, root.path(), submitted);
    ASSERT_TRUE(pdf);
    const std::string info = testsupport::run({"pdfinfo", pdf->string()}).out;
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;

    // A print that fails is told beside the button.
    Printer_Names[2] = "No_Such_Printer";
    pf::DialogScript failed;
    std::string told;
    balloon(failed, &told);
    screen->B2_Click();
    EXPECT_EQ(failed.unanswered(), 0u);
    EXPECT_EQ(told, "指定されたプリンタが見つかりません");
}

// A document left damaged (an interrupted print): the reprint screen says
// so beside the button and does not open.
TEST_F(Invoice_Screens, ADocumentTheReprintCannotOpenIsToldAndTheScreenStaysClosed) {
    testsupport::write_file(document(), "not a document");
    pf::DialogScript script;
    std::string told;
    balloon(script, &told);
    B_Seikyu_Reprint_Show(&host_);
    EXPECT_EQ(reprint(), nullptr);
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(told, Seikyu_Document_Unreadable_Text);
}

TEST_F(Invoice_Screens, TheViewShowsAnInvoiceWhereverItLiesAndCancelsTheLatest) {
    Candidates();
    ASSERT_EQ(Commit(), 6);
    // A second run: customer 1's first invoice goes to the archive.
    data(
        "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, HINMEI, TOTAL, TAX) VALUES "
        "(901, 1, 1, '2010-01-05', '鉢', 2000, 148);");
    Seikyu_Data_Create(99, std::chrono::year{2010} / 1 / 31);
    temp("UPDATE W_SEIKYU SET (SIMEFLG, PRINTFLG) = (-1, 0);");
    Commit();
    ASSERT_EQ(data("SELECT SNO FROM T_SEIKYU WHERE TSCD = 1;"), "10010001");

    // The archived first invoice, from the customer ledger: no cancel.
    Seikyu_Install();
    Ment_Invoice_View(9120001, 0);
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(shown("SNO"), "9120001");
    EXPECT_EQ(shown("SMDATE"), "(2009年12月31日締切)");
    EXPECT_EQ(shown("TSNAME"), "山田花店");
    EXPECT_EQ(shown("Nyukin"), "3,000 ");
    EXPECT_EQ(shown("Kaiage"), "30,000 ");
    EXPECT_FALSE(view()->findChild<QPushButton*>(QStringLiteral("B2"))->isEnabled());
    pf::Grid* grid = view()->vaSpread1(1);
    EXPECT_TRUE(grid->isVisibleTo(view()));
    EXPECT_EQ(grid->MaxRows(), 35) << "five slips with six goods rows each";
    EXPECT_EQ(grid->GetText(1, 1).value_or("?"), "12/01");
    EXPECT_EQ(grid->GetText(3, 2).value_or("?"), "　品物1");
    EXPECT_EQ(grid->GetText(7, 2).value_or("?"), "(1,000)");
    Picture(view(), "B_Seikyu_Ment");

    // The reissue replaces the document with this invoice alone.
    pf::DialogScript reissue;
    int pages = 0;
    report_test::on_preview(reissue, [&](Print_View& view) {
        pages = view.FvView()->get("FvDocument").to_dispatch()->get("AllPages").to_i4();
        pf::click_control(view, "B2");
    });
    view()->B1_Click();
    EXPECT_EQ(pages, 2);
    view()->unload();

    // The standard form's grid, a short invoice padded to 16 rows, the
    // balance boxes hidden for a customer billed by the slip.
    data("UPDATE T_SEIKYU SET SKHOHO = 1 WHERE SNO = 10010001;");
    System_Rec.SEIKYUSHO = 0;
    Seikyu_List_Show();
    Seikyu_Show(10010001, 1);
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->vaSpread1(0)->MaxRows(), B_Seikyu_Ment::Min_Rows);
    EXPECT_EQ(view()->vaSpread1(0)->GetText(4, 1).value_or("?"), "様");
    EXPECT_EQ(shown("Zenkai"), "(hidden)");
    Picture(view(), "B_Seikyu_Ment_standard");
    EXPECT_EQ(shown("Konkai"), view()->field("Konkai")->text().toStdString());

    // The cancel: "いいえ" keeps everything, "はい" brings the first invoice
    // back and the list shows it.
    auto* list = dynamic_cast<B_Seikyu_List*>(pf::Screen::find_screen("B_Seikyu_List"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(view()->findChild<QPushButton*>(QStringLiteral("B2"))->isEnabled());
    pf::DialogScript no;
    answer(no, 1);
    view()->B2_Click();
    ASSERT_NE(view(), nullptr);
    pf::DialogScript yes;
    answer(yes, 0);
    view()->B2_Click();
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(data("SELECT SNO, SMDATE FROM T_SEIKYU WHERE TSCD = 1;"), "9120001|2009-12-31");
    EXPECT_EQ(data("SELECT SNO, SKDATE IS NULL FROM T_URIAGE WHERE DNO = 901;"), "0|1");
    EXPECT_EQ(list->Data1()->Caption(), "3件");
    Picture(list, "B_Seikyu_List");
    EXPECT_EQ(list->vaSpread1()->SearchCol(1, 1, list->vaSpread1()->MaxRows(), "10010001"), -1);

    // A number in neither file shows nothing.
    Seikyu_Show(10010001, 1);
    EXPECT_EQ(view(), nullptr);
}

// An invoice the run leaves out for an address the customer's row holds
// beyond what its lines show (stored before the customer screen kept to
// 120 characters): the run commits it with that address and a reissue
// prints the invoice's own again, so mending the customer and reissuing
// prints nothing. The shop is told what does print it, and doing that
// prints it: the cancel from the invoice list, the customer mended on its
// screen's save, the candidates gathered and committed again.
TEST_F(Invoice_Screens, AnInvoiceLeftOutForItsStoredAddressIsToldWhatPrintsItAndThatPrintsIt) {
    std::string long_address;
    for (int i = 0; i < 181; ++i) long_address += "丁";
    data("UPDATE M_TOKUISAKI SET TSADDR = '" + long_address + "' WHERE TSCD = 2;");
    const std::string too_long = "お客様の住所が長すぎて請求書に読める大きさで印刷できません。";
    Candidates();
    {
        // The question, the invoices left out, the preview.
        pf::DialogScript script;
        answer(script, 0);
        std::string told;
        balloon(script, &told);
        int pages = 0;
        report_test::on_preview(script, [&](Print_View& view) {
            pages = view.FvView()->get("FvDocument").to_dispatch()->get("AllPages").to_i4();
            pf::click_control(view, "B2");
        });
        Seikyu_Commit_Run(&host_);
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(pages, 4) << "customers 1 and 3, two pages each";
        std::erase(told, '\r');
        std::erase(told, '\n');
        EXPECT_EQ(told, "次の得意先の請求書は印刷できません。ほかの請求書は印刷します。2 鈴木商店：" + too_long +
                            Seikyu_Invoice_Again_Text);
    }
    const std::string sno = data("SELECT SNO FROM T_SEIKYU WHERE TSCD = 2;");
    ASSERT_EQ(sno, "9120002") << "committed all the same";

    // The customer mended alone: the reissue still holds the invoice's own address.
    Tokuisaki_Changes mended;
    mended.TSNAME = "鈴木商店";
    mended.TSADDR = "東京都千代田区丸の内1-1";
    mended.KSHOHO = 1;
    mended.SIME = 99;
    ASSERT_TRUE(Tokuisaki_Save(2, mended));
    Seikyu_Install();
    Seikyu_List_Show();
    Seikyu_Show(9120002, 1);
    ASSERT_NE(view(), nullptr);
    {
        pf::DialogScript script;
        std::string reissue;
        balloon(script, &reissue);
        view()->B1_Click();
        EXPECT_EQ(script.unanswered(), 0u) << "told, and no preview";
        std::erase(reissue, '\r');
        std::erase(reissue, '\n');
        EXPECT_EQ(reissue, too_long);
    }

    // What the shop is told: the cancel, then the run again.
    {
        pf::DialogScript yes;
        answer(yes, 0);
        view()->B2_Click();
    }
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_SEIKYU WHERE TSCD = 2;"), "0");
    Candidates();
    std::vector<std::string> told;
    EXPECT_EQ(Commit(&told), 2) << "customer 2's invoice, two pages";
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(data("SELECT SNO, CNADDR FROM T_SEIKYU WHERE TSCD = 2;"), "9120004|東京都千代田区丸の内1-1");
}

// The commit's question and the cancel of the latest invoice, answered as
// a clerk would: closing either changes neither file nor the candidates;
// the cancel opens on いいえ, so that Enter and Space keep the invoice, and
// only はい (a Tab away) takes it back.
TEST_F(Invoice_Screens, OnlyYesCommitsOrCancelsAndTheCancelOpensOnNo) {
    Candidates("-1, 0");
    const auto held = [this] {
        return data("SELECT SNO, TSCD, SMDATE FROM T_SEIKYU; SELECT DNO, SNO, SKDATE FROM T_URIAGE;") + "/" +
               old("SELECT count(*) FROM T_URIAGE; SELECT count(*) FROM T_SEIKYU;") + "/" +
               temp("SELECT TSCD, SIMEFLG FROM W_SEIKYU;");
    };
    using question_test::Question;
    question_test::expect_every_question_stops(
        {Question{"請求締め B2", "確認", false, {}, [this] { Seikyu_Commit_Run(&host_); }, held}});
    {
        pf::DialogScript yes;
        answer(yes, 0);
        Seikyu_Commit_Run(&host_);
    }
    ASSERT_EQ(data("SELECT SNO FROM T_SEIKYU WHERE TSCD = 1;"), "9120001");
    Seikyu_List_Show();
    const auto cancel = [] {
        if (!view()) Seikyu_Show(9120001, 1);
        ASSERT_NE(view(), nullptr);
        sim::mouse_click(view()->findChild<QPushButton*>(QStringLiteral("B2")));
        settle();
    };
    question_test::expect_every_question_stops({Question{"請求書 B2", "取消確認", true, {}, cancel, held}});
    ASSERT_NE(view(), nullptr) << "the view stays on the invoice";

    pf::DialogScript yes;
    yes.act([](QWidget& dialog) { question_test::answer_by(dialog, question_test::Answer::Yes_By_Tab); });
    cancel();
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(data("SELECT count(*) FROM T_SEIKYU WHERE TSCD = 1;"), "0") << "cancelled";
}

// The invoice view open on this terminal while the other terminal (a forked
// process with its own Temp.Mdb) cancels the invoice, cancels it and makes
// it again under a new number, or commits the customer's next one: this terminal's cancel and reissue act on the
// invoice as stored when pressed, so they are told and do nothing, the
// view closes and the list shows what is there now. (Before, the cancel
// closed the view as if it had cancelled, and the reissue closed it
// without a word.)
TEST_F(Invoice_Screens, AnInvoiceCancelledOrSupersededOnTheOtherTerminalWhileViewedIsToldNotActedOn) {
    Seikyu_Install();
    Candidates();
    ASSERT_EQ(Commit(), 6);
    data(
        "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, HINMEI, TOTAL, TAX) VALUES "
        "(901, 1, 1, '2010-01-05', '鉢', 2000, 148);");
    struct Case {
        const char* what;
        std::function<void(std::int64_t shown)> other;
        const char* button;
        std::string told;
        const char* latest;  // customer 1's invoice in DATA.mdb afterwards
    };
    const Case cases[] = {
        {"cancels it, then this one cancels", [](std::int64_t sno) { Seikyu_Delete(sno); }, "B2",
         Seikyu_Cancel_Gone_Text, ""},
        {"cancels it, then this one reissues", [](std::int64_t sno) { Seikyu_Delete(sno); }, "B1",
         "この請求書は、画面に表示した後に他の端末で取り消されたため、印刷できません。", ""},
        {"cancels it and makes it again, then this one cancels",
         [](std::int64_t sno) {
             if (!Seikyu_Delete(sno)) throw std::runtime_error("not cancelled");
             Seikyu_Data_Create(99, std::chrono::year{2009} / 12 / 31);
             if (Seikyu_Commit_Candidates().committed.size() != 1) throw std::runtime_error("not made again");
         },
         "B2", Seikyu_Cancel_Gone_Text, "9120006"},
        {"commits the next invoice, then this one cancels",
         [](std::int64_t) {
             Seikyu_Data_Create(99, std::chrono::year{2010} / 1 / 31);
             if (Seikyu_Commit_Candidates().committed.empty()) throw std::runtime_error("nothing committed");
         },
         "B2", Seikyu_Cancel_Gone_Text, "10010001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (data("SELECT COUNT(*) FROM T_SEIKYU WHERE TSCD = 1;") == "0") {
            Candidates();  // customer 1 is invoiced for December again
            Commit();
        }
        const std::string december = data("SELECT SNO FROM T_SEIKYU WHERE TSCD = 1;");
        ASSERT_FALSE(december.empty());
        Seikyu_List_Show();
        Seikyu_Show(std::stoll(december), 1);
        ASSERT_NE(view(), nullptr);

        ASSERT_EQ(testsupport::other_terminal_run(pf / "other", [&] { c.other(std::stoll(december)); }), 0);
        const std::string after_other = data("SELECT * FROM T_SEIKYU ORDER BY SNO; SELECT DNO, SNO FROM T_URIAGE;") +
                                        old("SELECT SNO FROM T_SEIKYU ORDER BY SNO;");
        pf::DialogScript script;
        if (std::string(c.button) == "B2") answer(script, 0);
        std::string told;
        script.act([&](QWidget& window) {
            if (auto* label = window.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
                told = label->text().remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).toStdString();
            pf::click_control(window, "cmdButtons");
        });
        pf::click_control(*view(), c.button);
        settle();
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(script.steps_left(), 0u) << "no preview";
        EXPECT_EQ(view(), nullptr);
        EXPECT_EQ(data("SELECT * FROM T_SEIKYU ORDER BY SNO; SELECT DNO, SNO FROM T_URIAGE;") +
                      old("SELECT SNO FROM T_SEIKYU ORDER BY SNO;"),
                  after_other)
            << "nothing more taken back";
        EXPECT_EQ(data("SELECT SNO FROM T_SEIKYU WHERE TSCD = 1;"), c.latest);
        auto* list = dynamic_cast<B_Seikyu_List*>(pf::Screen::find_screen("B_Seikyu_List"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->vaSpread1()->SearchCol(1, 1, list->vaSpread1()->MaxRows(), december), -1);
        list->unload();
        settle();
    }
}

}  // namespace
