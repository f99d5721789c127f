// Times a delivery slip of 12 item lines from the stored slip to "slip.cid"
// written, as the print request does it after a save: the A4 preset, the
// print copy in Temp.Mdb, the document with the six sheets of the
// installation's two-sheet pattern (3 pages x 2 sheets), ended. Also the
// F1 note (3 pages) and the relay order sheet (1 page) the same way. Then
// the whole request after a save up to the first page of the preview drawn
// (the preview closed again without printing). The engine's objects are
// made by their ProgIDs from the built libraries, as the program makes them.
// Each is followed by the questions its last run asked the CUPS server.
//
// Run in a build tree (the compiled forms of install-data), with the local
// CUPS of scripts/test-services up:
//   QT_QPA_PLATFORM=offscreen build/bench/slip_print_bench [runs]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "app/core/data/database_paths.h"
#include "app/core/program/engine_registration.h"
#include "app/core/program/settings.h"
#include "app/core/records/print_records.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/print_preview.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "app/slip_print/order_sheet.h"
#include "app/slip_print/print_slip.h"
#include "app/slip_print/slip_document.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "testsupport/cups/cups_questions.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;
using Clock = std::chrono::steady_clock;
namespace db = platform::db;

double milliseconds(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %7.1f ms   min %7.1f ms   max %7.1f ms   (%zu runs)\n", what, times[times.size() / 2],
                times.front(), times.back(), times.size());
    const testsupport::CupsQuestions q = testsupport::cups_questions();
    std::printf("%-44s CUPS: %d calls (%d named, %d lists, %d capabilities, %d defaults), %d IPP requests\n", "",
                q.calls(), q.named_dest, q.dest_list, q.dest_info, q.default_name, q.ipp_requests);
}

// Times `run`, counting the questions of its last run only.
double timed_run(const std::function<void()>& run) {
    testsupport::reset_cups_questions();
    return milliseconds(run);
}

// A relay slip of 12 goods lines of a customer with the two-sheet pattern.
void store_slip(const std::string& data) {
    db::Database file(data);
    file.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, PTNNO) VALUES (7, '得意先', 2)");
    file.execute(
        "INSERT INTO T_URIAGE (DNO, CNCD, TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3, CNNAME, CNADDR, HINSHU, YOTO, "
        "HINMEI, SHOKEI, TAX, TOTAL, HTDATE, HTTIME, FDBUN, BIKO) VALUES (1, 7, '山田花子', '812-0011', "
        "'福岡市博多区博多駅前1-1-1', '092', '123', '4567', '鈴木一郎', '札幌市中央区北一条西2-3', 1, 1, "
        "'アレンジメント', 12000, 600, 12600, '2010-03-20', '午前中', 'お誕生日おめでとう', '玄関前に置く')");
    for (int i = 1; i <= 12; ++i)
        file.execute(
            "INSERT INTO T_URIAGES (DNO, EDA, SHCD, SHNAME, SU, TANI, TANKA, KIN) VALUES (1, ?, ?, ?, 1, 1, 1000, 1000)",
            {std::int64_t{i}, std::int64_t{100 + i}, "品物" + std::to_string(i)});
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    platform::forms::ensure_application();
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir("slipprint-bench");
    testsupport::use_new_databases(dir.path(), {testsupport::DatabaseFile::Data, testsupport::DatabaseFile::OldData,
                                                testsupport::DatabaseFile::Temp});
    Format_Folder = std::string(ORVANE_BIN_DIR) + "/../install-data/Folivra/Format/";
    Report_Data_Folder = dir.path().string();
    store_slip(Data_Mdb_Path);
    Denshu_Title_Init();
    System_Rec.Logo[1] = "花のアトリエ";
    Engine_Libraries_Register(ORVANE_BIN_DIR);
    QWidget host;
    Report_Draw = Report_Draw_Make(host);
    Printer_Names[1] = "Orvane_PDF";

    auto time_slip = [&](int nohinsho, std::int32_t (*preset)()) {
        System_Rec.NOHINSHO = nohinsho;
        std::vector<double> times;
        for (int run = 0; run < runs; ++run)
            times.push_back(timed_run([&] {
                if (preset() != 0 || !Delivery_Slip_Write(1, false).empty()) std::exit(2);
            }));
        return times;
    };
    report("colour slip, 12 lines, 6 sheets", time_slip(-1, Printer_Set_A4));
    report("F1 note, 12 lines, 3 pages", time_slip(2, Printer_Set_Half));
    std::vector<double> order;
    for (int run = 0; run < runs; ++run)
        order.push_back(timed_run([] {
            if (Printer_Set_A4() != 0 || !Juhachu_Build(1, false) ||
                !Slip_Document_Write("hachu.cid", "J発注書", Order_Sheet_Pages).empty())
                std::exit(3);
        }));
    report("relay order sheet, 1 page", order);

    // The request of a saved slip, up to its first preview page drawn.
    System_Rec.NOHINSHO = -1;
    std::vector<double> preview;
    for (int run = 0; run < runs; ++run) {
        Slip_Save_Rec_Clear();
        Slip_Save_Rec.DNO = 1;
        testsupport::reset_cups_questions();
        const auto start = Clock::now();
        platform::forms::DialogScript script;
        script.act([&](QWidget& window) {
            window.grab();  // paints the viewer's first page
            preview.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            platform::forms::click_control(window, "B2");
        });
        if (!Print_Slip_Request().empty() || script.unanswered() != 0) std::exit(4);
    }
    report("colour slip, save to first preview page", preview);
    Report_Draw = Object_Ref();
    Close_Databases();
    return 0;
}
