// The layout test print as the user makes it: the test print buttons of the
// two layout screens in a program folder set up as at start-up, the drawing
// control and the viewer made by their ProgIDs, the installation's slip
// forms, the real preview printing on the local PDF queue. The printed
// pages are read back with pdfinfo and pdftotext and rendered with pdftoppm
// into the build's test-output folder; Temp.Mdb is read with the sqlite3
// tool.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/core/data/database_paths.h"
#include "app/core/program/settings.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/print_preview.h"
#include "app/core/tests/preview_step.h"
#include "app/core/tests/report_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/settings/f_system_nohinsho.h"
#include "app/settings/f_system_nohinsho2.h"
#include "app/settings/layout_test_print.h"
#include "app/slip_print/slip_main.h"
#include "controls/draw/tests/printed_pdf.h"
#include "platform/forms/grid.h"
#include "testsupport/cups/own_print_jobs.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

// Shop 12 on 15 January 2010: the shop number, 1001 and 9999.
constexpr const char* Sample_Number = "1210019999";

// What the preview showed before its print button was pressed.
struct Preview_Seen {
    std::string caption, printer, document;
    int pages = 0;
};

class LayoutTestPrint : public report_test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        for (const auto& form : fs::directory_iterator(report_test::built_forms()))
            fs::copy_file(form.path(), pf / "Folivra" / "Format" / form.path().filename(),
                          fs::copy_options::overwrite_existing);
        System_Table_Create();
        System_Load();
        Denshu_Title_Init();
        System_Rec.Kno = 12;
        System_Rec.Logo[1] = "花のアトリエ";
        Printer_Names = {"", "Orvane_PDF", "Orvane_No_Such_Queue", "Orvane_No_Such_Queue", "Orvane_No_Such_Queue"};
    }

    template <class Screen>
    Screen* open() {
        auto* s = new Screen;
        s->load();
        s->show_modeless();
        EXPECT_TRUE(sim::wait_active(s));
        settle();
        return s;
    }
    static void click(QWidget* screen, const std::string& name) {
        auto* b = pf::find_control_as<QAbstractButton>(screen, name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
        settle();
    }

    // The next preview window is looked at and printed from (B1).
    static void print_preview(pf::DialogScript& script, Preview_Seen& seen) {
        report_test::on_preview(script, [&seen](Print_View& view) {
            seen.caption = view.windowTitle().toStdString();
            seen.printer = view.findChild<QLabel*>(QStringLiteral("Print_Cap"))->text().toStdString();
            seen.document = view.FvView()->get("DocumentFileName").to_string();
            seen.pages = view.FvView()->get("FvDocument").to_dispatch()->get("AllPages").to_i4();
            pf::click_control(view, "B1");
        });
    }

    // The test print of `screen` (its question answered yes) from the
    // preview to the PDF queue: the printed pages, rendered into
    // test-output as `picture`-<page>.png.
    fv::testing::PrintedPdf test_print(QWidget* screen, const std::string& picture) {
        pf::DialogScript script;
        answer(script, 0);
        Preview_Seen seen;
        print_preview(script, seen);
        const auto submitted = fs::file_time_type::clock::now();
        const testsupport::OwnPrintJobs jobs;
        click(screen, "B3");
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(seen.caption, " 印刷ﾌﾟﾚﾋﾞｭｰ -- 納品書 --");
        EXPECT_EQ(seen.printer, "印刷先ﾌﾟﾘﾝﾀは Orvane_PDFです。");
        EXPECT_EQ(seen.document, "slip.cid");
        EXPECT_EQ(Preview_Rec.Result, -1) << "printed from the preview";

        const int job = jobs.only();
        EXPECT_GT(job, 0);
        EXPECT_EQ(fv::testing::JobTitle(job), "納品書");
        const auto pdf = testsupport::take_printed_pdf(job, root.path(), submitted);
        if (!pdf) {
            ADD_FAILURE() << "job " << job << " printed nothing";
            return {};
        }
        const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
        fs::create_directories(shots);
        testsupport::run({"pdftoppm", "-r", "60", "-png", pdf->string(), (shots / picture).string()});
        fv::testing::PrintedPdf printed = fv::testing::ReadPrintedPdf(*pdf);
        EXPECT_EQ(printed.texts.size(), static_cast<std::size_t>(seen.pages));
        for (const fv::testing::PdfBox& size : printed.sizes) {
            EXPECT_NEAR(size.x1, 595.3, 1.5) << "A4";
            EXPECT_NEAR(size.y1, 841.9, 1.5) << "A4";
        }
        return printed;
    }

    std::string temp_sql(const std::string& query) {
        Close_Databases();
        return sql(pf / "DataBase" / "Temp.Mdb", query);
    }
    fs::path slip_cid() const { return data_folder() / "slip.cid"; }
};

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Pattern 2 (six copies, two sheets) with the destination switched off on
// its second copy and the orderer on its fifth: the pattern is stored
// first, and the printed sheets carry the sample under its one number with
// exactly the blocks the switches leave on.
TEST_F(LayoutTestPrint, ThePatternScreenPrintsTheSampleWithThePatternOnScreen) {
    System_Rec.NOHINSHO = -1;
    auto* s = open<F_System_Nohinsho2>();
    auto* grid = s->control_as<pf::Grid>("vaSpread1");
    sim::mouse_click(grid->viewport(), Qt::LeftButton, grid->visualRect(grid->model()->index(1, 1)).center());
    settle();
    click(s, "TD_PRINT(1)");
    click(s, "CN_PRINT(4)");

    const fv::testing::PrintedPdf printed = test_print(s, "layout-test-print-pattern");
    EXPECT_EQ(Layout_Ptnno, 2);
    EXPECT_EQ(sql(pf / "DataBase" / "DATA.mdb",
                  "SELECT group_concat(TD_PRINT || CN_PRINT, ' ') FROM (SELECT * FROM M_SYSTEM_NOHINSHO_N WHERE "
                  "PTNNO = 2 ORDER BY SEQNO);"),
              "11 01 11 11 10 11\n")
        << "stored before the print";
    ASSERT_EQ(printed.texts.size(), 2u) << "six copies, three a sheet";
    // The orderer block is counted by its department line: the printed
    // heading's brackets are not in the text layer.
    const struct {
        std::vector<std::string> texts;
        std::size_t destinations, orderers;
    } sheets[] = {{{"（控え）", "株式会社オルバ商事", "午前中"}, 2, 3},
                  {{"作業指示書", "お誕生日おめでとう", "赤を基本として"}, 3, 2}};
    for (std::size_t page = 0; page < 2; ++page) {
        SCOPED_TRACE(page + 1);
        const std::string& text = printed.texts[page];
        for (const std::string& t : sheets[page].texts) EXPECT_NE(text.find(t), std::string::npos) << t;
        EXPECT_EQ(count(text, "[お届け先]"), sheets[page].destinations);
        EXPECT_EQ(count(text, "総務部"), sheets[page].orderers);
        EXPECT_EQ(count(text, Sample_Number), 3u);
    }
    EXPECT_EQ(temp_sql("SELECT DNO FROM T_URIAGE; SELECT DISTINCT DNO FROM T_URIAGES;"),
              std::string(Sample_Number) + "\n" + Sample_Number + "\n");
}

// The pre-printed slip's switches are saved, then printed with: the
// destination left off the second copy and the amounts off the first.
TEST_F(LayoutTestPrint, ThePreprintedScreenSavesItsSwitchesAndPrintsWithThem) {
    System_Rec.NOHINSHO = 0;
    sql(pf / "DataBase" / "DATA.mdb",
        "DELETE FROM M_SYSTEM_NOHINSHO; INSERT INTO M_SYSTEM_NOHINSHO (TD_PRINT1, CN_PRINT1, TM_PRINT1, KZ_PRINT1, "
        "KN_PRINT1, TD_PRINT2, CN_PRINT2, TM_PRINT2, KZ_PRINT2, KN_PRINT2, TD_PRINT3, CN_PRINT3, TM_PRINT3, "
        "KZ_PRINT3) VALUES (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);");
    auto* s = open<F_System_Nohinsho>();
    click(s, "TD_PRINT(1)");
    click(s, "KN_PRINT(0)");

    const fv::testing::PrintedPdf printed = test_print(s, "layout-test-print-preprinted");
    ASSERT_EQ(printed.texts.size(), 1u);
    const std::string& text = printed.texts[0];
    EXPECT_EQ(count(text, "[お届け先]"), 2u) << "the destination on two of three copies";
    EXPECT_EQ(count(text, "1,190"), 1u) << "the tax on the second copy only";
    EXPECT_EQ(count(text, "総務部"), 3u);
    EXPECT_EQ(count(text, Sample_Number), 3u);
    EXPECT_EQ(text.find("午前中"), std::string::npos) << "this sample has no delivery time";
}

// What fails is told above the caller's button, shows no preview and
// leaves no document (a stale one is removed first); the control prints
// the next test print afterwards.
TEST_F(LayoutTestPrint, AFailedTestPrintIsToldAndLeavesNoDocument) {
    const fs::path form = pf / "Folivra" / "Format" / "伝票Color枠.FVF";
    const fs::path kept = root.path() / "form.kept";
    const struct {
        const char* what;
        std::function<void()> arrange, restore;
        std::string message;
    } cases[] = {
        {"missing form", [&] { fs::rename(form, kept); }, [&] { fs::rename(kept, form); },
         "帳票「伝票Color枠.FVF」を開けません。（ﾌｫｰﾑﾌｧｲﾙが見つかりません。）"},
        {"pattern without rows", [] { Layout_Ptnno = 77; }, [] {}, Slip_No_Layout_Text},
        {"no drawing control", [] { Report_Draw.reset(); },
         [&] { report_test::use_engine(pf / "Folivra" / "Format", host_); }, Report_Draw_Missing_Text},
    };
    System_Rec.NOHINSHO = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Layout_Ptnno = 1;
        std::ofstream(slip_cid()) << "stale";
        c.arrange();
        pf::DialogScript script;
        EXPECT_EQ(Print_Slip_Nohinsho(Sample_Slip_Kind::Pattern), c.message);
        EXPECT_TRUE(script.shown().empty()) << "no preview";
        EXPECT_EQ(fs::exists(slip_cid()), c.message == Report_Draw_Missing_Text) << "only an untouched run keeps it";
        c.restore();
    }

    // Through the button: the message above B3, then a good print.
    auto* s = open<F_System_Nohinsho2>();
    fs::rename(form, kept);
    pf::DialogScript script;
    std::string told;
    answer(script, 0);
    balloon(script, &told);
    click(s, "B3");
    told.erase(std::remove(told.begin(), told.end(), '\n'), told.end());  // wrapped in the balloon
    EXPECT_EQ(told, cases[0].message);
    EXPECT_FALSE(fs::exists(slip_cid()));
    fs::rename(kept, form);

    answer(script, 0);
    script.act([](QWidget& window) { pf::click_control(window, "B2"); });
    Preview_Rec.Result = -1;
    click(s, "B3");
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(Preview_Rec.Result, 0) << "closed without printing";
    EXPECT_TRUE(fs::exists(slip_cid()));
}

}  // namespace
