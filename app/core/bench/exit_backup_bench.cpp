// The exit's work on the shop's databases (Backup_Compact: the dated backup
// and the compaction of the live files) beside the sqlite3 program's
// ".backup" of the same three files, the plainest whole copy there is, in
// processor time (user and system, of every thread and child process).
// DATA.mdb is filled to each size asked for as a shop's file that has been
// worked on for a year (its slips saved in no order, a seventh of them
// deleted again: free pages and scattered rows). Each run starts from the
// same files, copied in untimed; the exit and .backup take turns, and the
// ratio of each pair is printed as minimum, median and maximum. First, one
// exit alone: the most room its files took at once on the database's disk
// beside the shop's files (the backup lies there, in the program's own
// layout), looked at every millisecond, and the most memory it took. Then
// three more exits while another terminal saves a slip every 20 ms: how
// many of its saves were refused, and the longest a save waited (beside the
// longest when it saves as long again without an exit); and three more
// while another program also writes to the disk without a pause (a load
// spike: the disk's cache full of others' writes).
//
// Run: bench/exit_backup_bench [megabytes ...]   (default 50 100 190)
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/program/backup_folder.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/shutdown.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace orvane;

namespace {

constexpr int kRuns = 7;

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

double seconds(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Processor time of this process (all its threads) and of its children
// that have ended.
double cpu_seconds() {
    rusage self{}, children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self) + seconds(children);
}

template <typename Work>
double cpu_of(Work work) {
    const double before = cpu_seconds();
    work();
    return cpu_seconds() - before;
}

struct Spread {
    double min, median, max;
};

Spread spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

const char* const Shop_Files[] = {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"};

void restore(const fs::path& kept, const fs::path& database_folder) {
    for (const char* name : Shop_Files)
        fs::copy_file(kept / name, database_folder / name, fs::copy_options::overwrite_existing);
}

// sqlite3's .backup of the three files, in one run of the program.
void sqlite3_backup(const fs::path& database_folder, const fs::path& into) {
    fs::remove_all(into);
    fs::create_directories(into);
    const testsupport::ProcessResult r =
        testsupport::sqlite3(database_folder / "DATA.mdb",
                             "ATTACH '" + (database_folder / "OldDATA.mdb").string() + "' AS o; ATTACH '" +
                                 (database_folder / "JFTD.mdb").string() + "' AS j;\n.backup main '" +
                                 (into / "DATA.mdb").string() + "'\n.backup o '" + (into / "OldDATA.mdb").string() +
                                 "'\n.backup j '" + (into / "JFTD.mdb").string() + "'\n");
    if (r.exit_code != 0) throw std::runtime_error("sqlite3 .backup failed: " + r.out);
}

// Another terminal saving a slip every 20 ms, each in an immediate
// transaction: a forked process with DATA.mdb open all along, as a running
// program has it.
class Saving_Terminal {
public:
    explicit Saving_Terminal(const fs::path& data) {
        void* memory = ::mmap(nullptr, sizeof(Record), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::runtime_error("no shared memory");
        record_ = new (memory) Record;
        pid_ = ::fork();
        if (pid_ == 0) save_until_stopped(data);
    }
    ~Saving_Terminal() {
        record_->stop = true;
        ::waitpid(pid_, nullptr, 0);
        ::munmap(record_, sizeof(Record));
    }
    long saves() const { return record_->saves; }
    long refused() const { return record_->refused; }
    double longest_ms() const { return static_cast<double>(record_->longest_us) / 1000; }

private:
    struct Record {
        std::atomic<bool> stop{false};
        std::atomic<long> saves{0}, refused{0}, longest_us{0};
    };
    [[noreturn]] void save_until_stopped(const fs::path& data) {
        platform::db::Database db(data);
        for (std::int64_t dno = 9000000; !record_->stop; ++dno) {
            const auto start = std::chrono::steady_clock::now();
            try {
                auto tx = db.begin(platform::db::TxMode::Immediate);
                db.execute("INSERT INTO T_URIAGE (DNO, UCHINO, TDNAME, TOTAL) VALUES (?, ?, '佐藤 一郎 様', 5500)",
                           {dno, dno});
                tx.commit();
                ++record_->saves;
            } catch (const platform::db::DbError&) {
                ++record_->refused;
            }
            const long waited = static_cast<long>(
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                    .count());
            if (waited > record_->longest_us) record_->longest_us = waited;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::_exit(0);
    }
    Record* record_ = nullptr;
    pid_t pid_ = -1;
};

// The bytes the files under `folder` take on their disk, and those this
// process has open on that disk (a copy being written has no name yet).
std::uintmax_t bytes_under(const fs::path& folder) {
    struct stat at {};
    if (::stat(folder.c_str(), &at) != 0) return 0;
    std::set<std::pair<dev_t, ino_t>> counted;
    std::uintmax_t bytes = 0;
    const auto count = [&](const fs::path& file) {
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == at.st_dev &&
            counted.insert({st.st_dev, st.st_ino}).second)
            bytes += static_cast<std::uintmax_t>(st.st_blocks) * 512;
    };
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) count(it->path());
    for (fs::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) count(it->path());
    return bytes;
}

// The most memory this process has held since the last call (VmHWM, reset).
double peak_memory_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    double mb = 0;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) mb = std::stod(line.substr(6)) / 1024;
    std::ofstream("/proc/self/clear_refs") << "5";
    return mb;
}

// One exit, the files under the database folder looked at every
// millisecond meanwhile: the most they took beyond what they took before,
// and the most memory the process held.
struct Exit_Room {
    double extra_mb, memory_mb;
};
Exit_Room room_of_one_exit(const fs::path& database_folder) {
    const std::uintmax_t before = bytes_under(database_folder);
    std::atomic<bool> done{false};
    std::uintmax_t most = before;
    peak_memory_mb();
    std::thread looking([&] {
        while (!done) {
            most = std::max(most, bytes_under(database_folder));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    Backup_Compact(Backup_Folder_Make());
    done = true;
    looking.join();
    return {static_cast<double>(most - before) / 1e6, peak_memory_mb()};
}

// Another program writing to the disk without a pause, never syncing: the
// disk's cache stays full of its writes, as under a load spike. A forked
// process writing a file in `folder` over and over until it is stopped.
class Disk_Load {
public:
    explicit Disk_Load(const fs::path& folder) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        const fs::path file = folder / "load";
        std::vector<char> chunk(8 << 20, 'x');
        for (;;) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            for (int i = 0; i < 128 && fd >= 0; ++i)
                if (::write(fd, chunk.data(), chunk.size()) < 0) break;
            if (fd >= 0) ::close(fd);
        }
    }
    ~Disk_Load() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

// Three exits while another terminal saves a slip every 20 ms; then the
// terminal saving as long again without an exit, for what its saves take
// alone (their own commits wait for the disk too).
void exits_beside_a_saving_terminal(const fs::path& database_folder, const char* while_what) {
    constexpr int Exits = 3;
    std::chrono::steady_clock::duration took{};
    {
        Saving_Terminal terminal(database_folder / "DATA.mdb");
        const auto start = std::chrono::steady_clock::now();
        for (int run = 0; run < Exits; ++run) Backup_Compact(Backup_Folder_Make());
        took = std::chrono::steady_clock::now() - start;
        std::printf(
            "                  another terminal saving every 20 ms through %d exits%s: %ld saves, %ld refused,"
            " the longest took %.0f ms",
            Exits, while_what, terminal.saves(), terminal.refused(), terminal.longest_ms());
    }
    Saving_Terminal alone(database_folder / "DATA.mdb");
    std::this_thread::sleep_for(took);
    std::printf(" (without an exit %.0f ms)\n", alone.longest_ms());
    std::fflush(stdout);
}

void bench(int megabytes) {
    testsupport::TempDir folder("exit-backup-bench");
    const fs::path pf = folder.path() / "Orvane";
    testsupport::lay_out_program_folder(pf);
    Set_Program_Folder(pf.string());
    const fs::path database_folder = testsupport::database_folder(pf);
    Db_Folder = database_folder.string();
    Data_Mdb_Path = Db_Folder + "/DATA.mdb";
    OldData_Mdb_Path = Db_Folder + "/OldDATA.mdb";
    Jftd_Mdb_Path = Db_Folder + "/JFTD.mdb";
    fill(Data_Mdb_Path, megabytes);
    const fs::path kept = folder.path() / "as-worked-on";
    fs::create_directories(kept);
    for (const char* name : Shop_Files) fs::copy_file(database_folder / name, kept / name);

    std::uintmax_t files = 0;
    for (const char* name : Shop_Files) files += fs::file_size(kept / name);
    const double data_mb = static_cast<double>(fs::file_size(kept / "DATA.mdb")) / 1e6;
    restore(kept, database_folder);
    const Exit_Room room = room_of_one_exit(database_folder);
    std::printf(
        "DATA.mdb %5.1f MB  one exit took at the most %.1f MB more on the database's disk (%.2f x the three files,"
        " %.2f x DATA.mdb) and %.0f MB of memory\n",
        data_mb, room.extra_mb, room.extra_mb * 1e6 / static_cast<double>(files), room.extra_mb / data_mb,
        room.memory_mb);
    fs::remove_all(database_folder / "Backup");

    std::vector<double> exit_cpu, backup_cpu, ratio;
    for (int run = 0; run < kRuns; ++run) {
        restore(kept, database_folder);
        const double exit = cpu_of([] { Backup_Compact(Backup_Folder_Make()); });
        restore(kept, database_folder);
        const double backup = cpu_of([&] { sqlite3_backup(database_folder, folder.path() / "sqlite3-backup"); });
        exit_cpu.push_back(exit);
        backup_cpu.push_back(backup);
        ratio.push_back(exit / backup);
    }
    const Spread e = spread(exit_cpu), b = spread(backup_cpu), r = spread(ratio);
    std::printf(
        "DATA.mdb %5.1f MB  cpu s min/median/max: exit %.2f/%.2f/%.2f  .backup %.2f/%.2f/%.2f"
        "  ratio %.2f/%.2f/%.2f\n",
        data_mb, e.min, e.median, e.max, b.min, b.median, b.max, r.min, r.median, r.max);
    std::fflush(stdout);

    restore(kept, database_folder);
    exits_beside_a_saving_terminal(database_folder, "");
    restore(kept, database_folder);
    {
        Disk_Load load(folder.path());
        exits_beside_a_saving_terminal(database_folder, " under another program's writing");
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::forms::ensure_application();
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {50, 100, 190};
    for (int megabytes : sizes) bench(megabytes);
    return 0;
}
