// The commit of a closing day's invoices and their print: 1,000 credit
// customers with a previous invoice, 20 slips of two goods lines and two
// payments each; every candidate ticked for closing and printing; the
// invoices written on the detailed form into one document by the real
// drawing control (A4 on the local PDF queue, the default printer). Through
// the commit a clerk on another terminal (a forked process) records a
// payment every 50 ms (more often than a busy counter, for the longest
// wait to be met).
//
// Run: bench/seikyu_bench (offscreen by default). Prints the time of the
// aggregation, of the commit (and per customer), and of the documents, and
// the clerk's saves: how many, how many refused, and the longest a save
// waited.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/billing/seikyu_commit_rows.h"
#include "app/billing/seikyu_data_create.h"
#include "app/billing/seikyu_print.h"
#include "app/core/data/database_paths.h"
#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "app/core/tests/forked_clerk.h"
#include "app/receivables/nyukin_records.h"
#include "controls/draw/fv_draw_ctrl.h"
#include "controls/printers/fv_core_module.h"
#include "engine/document/file/document_file.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
namespace db = platform::db;
namespace pa = platform::automation;
using namespace orvane;

namespace {

constexpr int kSlips = 20, kLines = 2;
int kCustomers = 1000;  // a smaller shop as the first argument
// The clerk's customer, of another closing day than the run's.
constexpr std::int64_t kClerksCustomer = 900000;

void fill(const fs::path& data, const fs::path& old) {
    db::Database d(data.string());
    auto tx = d.begin();
    d.execute("INSERT INTO M_TANI (TANI, TANINM) VALUES (1, '本') ON CONFLICT(TANI) DO NOTHING");
    for (std::int64_t c = 1; c <= kCustomers; ++c) {
        d.execute(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSZIP, TSADDR, KSHOHO, SKHOHO, SIME, SMDATE) "
            "VALUES (?, ?, '100-0001', '東京都千代田区千代田1-1', 1, 0, 99, '2009-03-31')",
            {c, "花店" + std::to_string(c)});
        d.execute(
            "INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, CNNAME, ZENZAN, NYUKIN, KAIAGE, TAX, TOTAL, SKHOHO) "
            "VALUES (?, ?, '2009-03-31', '2009-04-02', ?, 0, 0, 20000, 1481, 20000, 0)",
            {9030000 + c, c, "花店" + std::to_string(c)});
        for (const char* day : {"2009-04-10", "2009-05-02"})
            d.execute("INSERT INTO T_NYUKIN (TSCD, NYDATE, NYHOHO, KIN, NEBIKI, SNO) VALUES (?, ?, 1, 10000, 0, 0)",
                      {c, std::string(day)});
        for (std::int64_t s = 1; s <= kSlips; ++s) {
            const std::int64_t dno = c * 100 + s;
            d.execute(
                "INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, KSHOHO, HTDATE, HINMEI, TDNAME, TOTAL, TAX, SNO) "
                "VALUES (?, ?, ?, 1, '2009-04-20', '花束', 'お届け先', 2160, 160, 0)",
                {dno, c, "花店" + std::to_string(c)});
            for (std::int64_t l = 1; l <= kLines; ++l)
                d.execute(
                    "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANI, TANKA, KIN) "
                    "VALUES (?, ?, 'バラ', 10, 1, 100, 1000)",
                    {dno, l});
        }
    }
    d.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME) VALUES (?, '窓口', 1, 0, 20)",
              {kClerksCustomer});
    tx.commit();
    (void)old;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One save of the clerk after its pause: how long it took, refused or not,
// noted a line each ("refused" before a refused one's).
program_fixture::Forked_Clerk::Unit clerks_save(const fs::path& noted) {
    return [noted] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto start = std::chrono::steady_clock::now();
        std::string refused;
        try {
            Nyukin_Insert(kClerksCustomer,
                          Nyukin_Values{Date{std::chrono::year(2009), std::chrono::month(5), std::chrono::day(8)}, 1,
                                        1000, 0, ""});
        } catch (const db::DbError&) {
            refused = "refused ";
        }
        std::ofstream(noted, std::ios::app) << refused << seconds_since(start) << "\n";
    };
}

struct Clerks_Saves {
    int saves = 0, refused = 0;
    double longest = 0;
};

Clerks_Saves clerks_saves(const fs::path& noted) {
    Clerks_Saves s;
    std::istringstream lines(testsupport::read_file(noted));
    for (std::string line; std::getline(lines, line); ++s.saves) {
        if (line.starts_with("refused ")) {
            ++s.refused;
            line.erase(0, 8);
        }
        s.longest = std::max(s.longest, std::stod(line));
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::forms::ensure_application();
    if (argc > 1) kCustomers = std::max(1, std::atoi(argv[1]));
    testsupport::TempDir dir("seikyu-bench");
    testsupport::ScopedRegistry registry;
    testsupport::use_new_databases(dir.path(), {testsupport::DatabaseFile::Data, testsupport::DatabaseFile::OldData,
                                                testsupport::DatabaseFile::Temp});
    platform::clock::set_now(platform::clock::DateTime{2009, 5, 10, 10, 0, 0});
    System_Rec.Kno = 1;
    fill(Data_Mdb_Path, OldData_Mdb_Path);
    Format_Folder = std::string(INVOICE_FORMS_DIR) + "/";
    Report_Data_Folder = dir.path().string();
    if (fvcore::RegisterFvCore() != pa::S_OK) {
        std::fprintf(stderr, "the printer objects could not be registered\n");
        return 1;
    }
    Report_Draw = pa::make_ref<fv::CFvDrawCtrl>();

    auto start = std::chrono::steady_clock::now();
    Seikyu_Data_Create(99, Date{std::chrono::year(2009), std::chrono::month(4), std::chrono::day(30)});
    Temp_Db().execute("UPDATE W_SEIKYU SET SIMEFLG = -1, PRINTFLG = -1");
    const double gather = seconds_since(start);

    const fs::path noted = dir / "clerk's saves";
    Close_Databases();
    auto clerk =
        std::make_unique<program_fixture::Forked_Clerk>(dir / "clerk failed", [&noted] { return clerks_save(noted); });
    start = std::chrono::steady_clock::now();
    const Seikyu_Commit_Outcome outcome = Seikyu_Commit_Candidates();
    const double commit = seconds_since(start);
    if (const std::string ended = clerk->stop(); !ended.empty())
        std::fprintf(stderr, "the clerk ended: %s\n", ended.c_str());
    clerk.reset();
    const Clerks_Saves saves = clerks_saves(noted);

    // The committed invoices on a form into a document of their own: the
    // seconds, the pages written, and whether every page was.
    struct Written {
        double seconds = 0;
        int pages = 0;
        bool ok = false;
    };
    const auto write = [&](const char* file, Seikyu_Print_Result (*form)()) {
        Written w;
        const auto begun = std::chrono::steady_clock::now();
        const std::string document = (dir / file).string();
        int failed = Printer_Set_A4();
        if (failed == 0) failed = Draw_Call("StartDocument", {pa::Variant(document), pa::Variant("請求書")});
        if (failed == 0) {
            w.ok = form().ok();
            failed = Draw_Call("EndDocument");
        }
        w.seconds = seconds_since(begun);
        w.ok = w.ok && failed == 0;
        fv::CTempFileList temp_files;
        fv::CDocumentFile reader;
        reader.SetTempFileList(&temp_files);
        w.pages = reader.Open(document) == 1 ? reader.GetPageCount() : 0;
        return w;
    };
    const Written detailed = write("Seikyu.cid", Seikyu_Print_Meisai);
    // The same invoices on the standard form, ten slips a page.
    const Written standard = write("standard.cid", Seikyu_Print_Standard);
    const double print = detailed.seconds;
    std::printf("customers %d, slips %d each: committed %zu, failed %zu\n", kCustomers, kSlips,
                outcome.committed.size(), outcome.failures.size());
    std::printf("aggregation           %8.2f s\n", gather);
    std::printf("commit                %8.2f s  (%.2f ms a customer)\n", commit, commit * 1000 / kCustomers);
    std::printf("document (%d pages)  %8.2f s  %s\n", detailed.pages, print, detailed.ok ? "" : "FAILED");
    std::printf("standard form (%d pages) %8.2f s  %s\n", standard.pages, standard.seconds,
                standard.ok ? "" : "FAILED");
    std::printf("commit and document   %8.2f s\n", commit + print);
    std::printf("clerk's saves         %8d  (%d refused), the longest waited %.2f s\n", saves.saves, saves.refused,
                saves.longest);
    Report_Form = Object_Ref();
    Report_Draw = Object_Ref();
    Close_Databases();
    return outcome.failures.empty() && detailed.ok && standard.ok ? 0 : 1;
}
