// The exit's work on the shop's databases (Backup_Compact: the dated backup
// and the compaction of the live files) for a DATA.mdb of some 100 MB that
// has been worked on for a year (its slips saved in no order, a seventh of
// them deleted again: free pages and scattered rows), beside the sqlite3
// program's ".backup" of the same file, the plainest whole copy there is.
// Each run starts from the same file, copied in untimed; five runs each,
// the medians of wall and processor time printed with their ratio.
//
// Run: bench/exit_backup_bench [megabytes]   (default 100)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/program/backup_folder.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/shutdown.h"
#include "platform/forms/application.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace orvane;

namespace {

constexpr int kRuns = 5;

// About 940 slips with their two goods lines make a megabyte.
void fill(const fs::path& data, int megabytes) {
    const std::string slips = std::to_string(megabytes * 940);
    const testsupport::ProcessResult r = testsupport::sqlite3(
        data,
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            slips +
            ")"
            " INSERT INTO T_URIAGE (DNO, NEN, URKBN, TDCD, TDNAME, TDKANA, TDZIP, TDADDR, TDTEL1, CNCD, CNNAME,"
            "  CNKANA, CNZIP, CNADDR, CNTEL1, KSHOHO, HINMEI, SHOKEI, TAX, TOTAL, JCDATE, HTDATE, HTTIME, BIKO,"
            "  TOKI1, TOKI2, UCHINO, SORT1)"
            " SELECT 1000000 + (i * 7919) % " +
            slips +
            ", 2009, 1, i % 5000, printf('鈴木 花子%d 様', i % 5000), 'ｽｽﾞｷ ﾊﾅｺ', printf('%03d-%04d', i % 1000, i),"
            "  printf('東京都千代田区丸の内%d丁目%d番%d号 フラワービル%d階', i % 9 + 1, i % 30 + 1, i % 20 + 1,"
            "  i % 12 + 1), printf('03-%04d-%04d', i % 10000, i * 7 % 10000), i % 3000, printf('山田 太郎%d', i % 3000),"
            "  'ﾔﾏﾀﾞ ﾀﾛｳ', printf('%03d-%04d', i * 3 % 1000, i), printf('大阪府大阪市北区梅田%d丁目%d番 梅田ハイツ%d号',"
            "  i % 5 + 1, i % 40 + 1, i % 900 + 100), printf('06-%04d-%04d', i * 3 % 10000, i % 10000), i % 4,"
            "  'アレンジメント お祝い', 5000, 400, 5400, '2009-05-01', '2009-05-02', '午前中',"
            "  printf('ご注文ありがとうございます。（%d）', i), 'お誕生日おめでとうございます', '心ばかりのお祝いです', i, i"
            " FROM n;"
            "INSERT INTO T_URIAGES (DNO, EDA, SHCD, SHNAME, SU, TANI, TANKA, KIN)"
            " SELECT DNO, 1, 10, 'バラ（赤） スプレー咲き', 10, 1, 300, 3000 FROM T_URIAGE ORDER BY random();"
            "INSERT INTO T_URIAGES (DNO, EDA, SHCD, SHNAME, SU, TANI, TANKA, KIN)"
            " SELECT DNO, 2, 20, 'かすみ草 ラッピング込み', 1, 1, 2000, 2000 FROM T_URIAGE ORDER BY random();"
            "DELETE FROM T_URIAGES WHERE DNO % 7 = 0; DELETE FROM T_URIAGE WHERE DNO % 7 = 0;"
            "COMMIT;");
    if (r.exit_code != 0) throw std::runtime_error("the slips could not be made: " + r.out);
}

struct Times {
    double wall = 0;
    double cpu = 0;
};

double cpu_seconds(int who) {
    rusage u{};
    ::getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

template <typename Work>
Times timed(int who, Work work) {
    const double cpu = cpu_seconds(who);
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    return {wall.count(), cpu_seconds(who) - cpu};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 100;
    platform::forms::ensure_application();
    testsupport::TempDir folder("exit-backup-bench");
    const fs::path pf = folder.path() / "Orvane";
    testsupport::lay_out_program_folder(pf);
    Set_Program_Folder(pf.string());
    Db_Folder = testsupport::database_folder(pf).string();
    Data_Mdb_Path = Db_Folder + "/DATA.mdb";
    OldData_Mdb_Path = Db_Folder + "/OldDATA.mdb";
    Jftd_Mdb_Path = Db_Folder + "/JFTD.mdb";
    const fs::path kept = folder.path() / "DATA.mdb.as-worked-on";
    fill(Data_Mdb_Path, megabytes);
    fs::copy_file(Data_Mdb_Path, kept);
    std::printf("DATA.mdb: %.1f MB\n", static_cast<double>(fs::file_size(kept)) / 1e6);

    std::vector<double> exit_wall, exit_cpu, backup_wall, backup_cpu, ratio;
    for (int run = 0; run < kRuns; ++run) {
        fs::copy_file(kept, Data_Mdb_Path, fs::copy_options::overwrite_existing);
        const Times exit = timed(RUSAGE_SELF, [] { Backup_Compact(Backup_Folder_Make()); });
        const fs::path copy = folder.path() / "sqlite3-backup.mdb";
        fs::copy_file(kept, Data_Mdb_Path, fs::copy_options::overwrite_existing);
        fs::remove(copy);
        const Times backup = timed(RUSAGE_CHILDREN, [&] {
            testsupport::run({"sqlite3", Data_Mdb_Path, ".backup '" + copy.string() + "'"});
        });
        exit_wall.push_back(exit.wall);
        exit_cpu.push_back(exit.cpu);
        backup_wall.push_back(backup.wall);
        backup_cpu.push_back(backup.cpu);
        ratio.push_back(exit.wall / backup.wall);
    }
    std::printf("%-34s median wall %6.2f s  cpu %6.2f s\n", "exit backup and compaction", median(exit_wall),
                median(exit_cpu));
    std::printf("%-34s median wall %6.2f s  cpu %6.2f s\n", "sqlite3 .backup of DATA.mdb", median(backup_wall),
                median(backup_cpu));
    std::printf("%-34s median %.2f (wall, run by run)\n", "exit / .backup", median(ratio));
    return 0;
}
