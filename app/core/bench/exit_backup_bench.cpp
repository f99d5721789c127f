// The exit's work on the shop's databases (Backup_Compact: the dated backup
// and the compaction of the live files) beside the sqlite3 program's
// ".backup" of the same three files, the plainest whole copy there is, in
// processor time (user and system, of every thread). DATA.mdb is filled to
// each size asked for as a shop's file that has been worked on for a year
// (its slips saved in no order, a seventh of them deleted again: free pages
// and scattered rows, about a third of it free space inside its pages).
// Each run starts from the same files, copied in untimed; each exit runs in
// a forked process of its own, so that its processor time and its memory
// are its alone. The exit and .backup take turns, cold (the files' pages
// dropped from the cache first, as after a start of the computer) and
// warm, and the ratio of each pair is printed as minimum, median and
// maximum; so is the exit on files the last exit compacted (the usual
// exit), and, for reference, the sqlite3 program's VACUUM INTO a file.
//
// Then, cold and warm: three exits while another terminal saves a slip
// every 20 ms: how many of its saves were refused, and the longest a save
// waited (beside the longest when it saves as long again without an exit);
// and three more (warm) while another program also writes to the disk
// without a pause. First, one exit alone: the most room its files took at
// once on the database's disk beside the shop's files (the backup lies
// there, in the program's own layout), looked at every millisecond, and the
// most memory it took above what it held when it began. Then, warm, the
// exit beside .backup with DATA.mdb in write-ahead logging, another
// terminal holding it open with 750 saves in its log. Last, one exit in a
// memory cgroup (a memory limit /proc/meminfo does not show, as a container
// or a capped login has): whether its backup is whole, and the most memory
// the cgroup was charged.
//
// Run: bench/exit_backup_bench [--runs N] [--cgroup MB] [megabytes ...]
//      (default 5 runs, a cgroup of 1024 MB, 50 190 650)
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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "platform/forms/dialog_script.h"
#include "testsupport/memory_cgroup.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace orvane;

namespace {

int runs = 5;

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

// Processor time of the children of this process that have ended.
double children_cpu_seconds() {
    rusage children{};
    ::getrusage(RUSAGE_CHILDREN, &children);
    return seconds(children);
}

struct Spread {
    double min, median, max;
};

Spread spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

std::string text_of(const Spread& s, const char* format = "%.2f") {
    char one[32];
    std::string text;
    for (const double v : {s.min, s.median, s.max}) {
        std::snprintf(one, sizeof one, format, v);
        text += (text.empty() ? "" : "/") + std::string(one);
    }
    return text;
}

const char* const Shop_Files[] = {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"};

// The file's pages written out and dropped from the cache: the next read
// comes from the disk.
void drop_cached(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The file read once, so that its pages are in the cache.
void read_through(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> chunk(1 << 20);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {}
}

enum class Temperature { Cold, Warm };

void set_temperature(const fs::path& database_folder, Temperature t) {
    for (const char* name : Shop_Files) {
        if (t == Temperature::Cold)
            drop_cached(database_folder / name);
        else
            read_through(database_folder / name);
    }
}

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

double cpu_of_sqlite3(const std::function<void()>& work) {
    const double before = children_cpu_seconds();
    work();
    return children_cpu_seconds() - before;
}

// A number of kilobytes from a line of /proc/self/status.
double status_mb(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0) return std::stod(line.substr(std::strlen(name))) / 1024;
    return 0;
}

// What an exit in a process of its own came to.
struct Exit_Run {
    double cpu = 0;           // processor time, its threads and children
    double memory_mb = 0;     // the most memory it held above what it held when it began
    bool ended_well = false;  // ended by itself, not killed
    std::string signal;       // what killed it, when something did
};

// Backup_Compact of a new dated folder in a forked process; `while_running`
// runs in this process meanwhile, given the process. `prepare` runs in the
// child before the exit (as putting it into a cgroup).
Exit_Run exit_in_child(const std::function<void(pid_t)>& while_running = {},
                       const std::function<void(pid_t)>& prepare = {}) {
    auto* peak = static_cast<double*>(
        ::mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    *peak = 0;
    int go[2];
    if (::pipe(go) != 0) throw std::runtime_error("no pipe");
    // What this process printed is not printed again by the child.
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(go[1]);
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1) ::_exit(2);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts at what it holds now
        const double at_start = status_mb("VmRSS:");
        // A message of the exit is printed, never waited on.
        platform::forms::DialogScript script;
        Backup_Compact(Backup_Folder_Make());
        *peak = status_mb("VmHWM:") - at_start;
        for (const auto& shown : script.shown()) std::printf("    the exit said: %s\n", shown.text.c_str());
        std::fflush(stdout);
        ::_exit(script.shown().empty() ? 0 : 3);
    }
    ::close(go[0]);
    if (prepare) prepare(child);
    if (::write(go[1], "g", 1) != 1) throw std::runtime_error("the exit did not start");
    ::close(go[1]);
    if (while_running) while_running(child);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Exit_Run run;
    run.cpu = seconds(usage);
    run.memory_mb = *peak;
    run.ended_well = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFSIGNALED(status)) run.signal = ::strsignal(WTERMSIG(status));
    ::munmap(peak, sizeof(double));
    return run;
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

// The bytes the files under `folder` take on their disk, and those
// `process` has open on that disk (a copy being written may have no name
// yet).
std::uintmax_t bytes_under(const fs::path& folder, pid_t process) {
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
    const fs::path fds = "/proc/" + std::to_string(process) + "/fd";
    for (fs::directory_iterator it(fds, ec), end; !ec && it != end; it.increment(ec)) count(it->path());
    return bytes;
}

// One exit, the files under the database folder looked at every
// millisecond meanwhile: the most they took beyond what they took before,
// and the most memory the exit held.
struct Exit_Room {
    double extra_mb, memory_mb;
};
Exit_Room room_of_one_exit(const fs::path& database_folder) {
    const std::uintmax_t before = bytes_under(database_folder, ::getpid());
    std::uintmax_t most = before;
    const Exit_Run run = exit_in_child([&](pid_t exit) {
        // Looked at until it ends, left to be waited for.
        for (;;) {
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(exit), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0)
                break;
            most = std::max(most, bytes_under(database_folder, exit));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    return {static_cast<double>(most - before) / 1e6, run.memory_mb};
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

const char* name_of(Temperature t) { return t == Temperature::Cold ? "cold" : "warm"; }

// Three exits while another terminal saves a slip every 20 ms; then the
// terminal saving as long again without an exit, for what its saves take
// alone (their own commits wait for the disk too).
void exits_beside_a_saving_terminal(const fs::path& database_folder, Temperature t, const char* while_what) {
    constexpr int Exits = 3;
    std::chrono::steady_clock::duration took{};
    {
        Saving_Terminal terminal(database_folder / "DATA.mdb");
        const auto start = std::chrono::steady_clock::now();
        for (int run = 0; run < Exits; ++run) {
            set_temperature(database_folder, t);
            exit_in_child();
        }
        took = std::chrono::steady_clock::now() - start;
        std::printf(
            "    %s, another terminal saving every 20 ms through %d exits%s: %ld saves, %ld refused,"
            " the longest took %.0f ms",
            name_of(t), Exits, while_what, terminal.saves(), terminal.refused(), terminal.longest_ms());
    }
    Saving_Terminal alone(database_folder / "DATA.mdb");
    std::this_thread::sleep_for(took);
    std::printf(" (without an exit %.0f ms)\n", alone.longest_ms());
    std::fflush(stdout);
}

// The exit beside .backup, in turns, from the files in `kept` each time;
// `after_compacting_exit`: on the files as the exit before left them.
void cpu_against_backup(const fs::path& kept, const fs::path& database_folder, const fs::path& scratch, Temperature t,
                        bool after_compacting_exit) {
    std::vector<double> exit_cpu, backup_cpu, ratio, memory;
    for (int run = 0; run < runs; ++run) {
        restore(kept, database_folder);
        if (after_compacting_exit) exit_in_child();
        set_temperature(database_folder, t);
        const Exit_Run exit = exit_in_child();
        if (!exit.ended_well) std::printf("    the exit did not end well: %s\n", exit.signal.c_str());
        // .backup of the files the exit started from.
        restore(kept, database_folder);
        if (after_compacting_exit) exit_in_child();
        set_temperature(database_folder, t);
        const double backup = cpu_of_sqlite3([&] { sqlite3_backup(database_folder, scratch / "sqlite3-backup"); });
        exit_cpu.push_back(exit.cpu);
        backup_cpu.push_back(backup);
        ratio.push_back(exit.cpu / backup);
        memory.push_back(exit.memory_mb);
    }
    std::printf("    %s%s: cpu s exit %s  .backup %s  ratio %s  memory MB %s\n", name_of(t),
                after_compacting_exit ? ", files the last exit compacted" : "", text_of(spread(exit_cpu)).c_str(),
                text_of(spread(backup_cpu)).c_str(), text_of(spread(ratio)).c_str(),
                text_of(spread(memory), "%.0f").c_str());
    std::fflush(stdout);
}

// The sqlite3 program's VACUUM INTO a file, beside .backup, warm.
void vacuum_for_reference(const fs::path& kept, const fs::path& scratch) {
    std::vector<double> vacuum, backup;
    for (int run = 0; run < runs; ++run) {
        read_through(kept / "DATA.mdb");
        fs::remove(scratch / "vacuumed.mdb");
        vacuum.push_back(cpu_of_sqlite3([&] {
            testsupport::sqlite3(kept / "DATA.mdb", "VACUUM INTO '" + (scratch / "vacuumed.mdb").string() + "';");
        }));
        backup.push_back(cpu_of_sqlite3([&] { sqlite3_backup(kept, scratch / "sqlite3-backup"); }));
    }
    std::printf("    for reference, warm: sqlite3 VACUUM INTO a file of DATA.mdb %s cpu s, .backup of the three %s\n",
                text_of(spread(vacuum)).c_str(), text_of(spread(backup)).c_str());
    fs::remove(scratch / "vacuumed.mdb");
}

// Another terminal holding DATA.mdb open in write-ahead logging (another
// program turned it so) with its last `saves` saves still in the log, no
// checkpoint yet: a forked process that saves, then holds the file until
// it is let go.
class Logging_Terminal {
public:
    Logging_Terminal(const fs::path& data, int saves) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(go_) != 0) throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go_[1]);
            {
                platform::db::Database db(data);
                db.scalar("PRAGMA wal_autocheckpoint = 0");
                for (std::int64_t dno = 9000000; dno < 9000000 + saves; ++dno) {
                    auto tx = db.begin(platform::db::TxMode::Immediate);
                    db.execute("INSERT INTO T_URIAGE (DNO, UCHINO, TDNAME, TOTAL) VALUES (?, ?, '佐藤 一郎 様', 5500)",
                               {dno, dno});
                    db.execute("UPDATE T_URIAGE SET TOTAL = TOTAL + 1 WHERE DNO = ?", {1000000 + dno % 50000});
                    tx.commit();
                }
                if (::write(ready[1], "r", 1) != 1) ::_exit(1);
                char byte = 0;
                while (::read(go_[0], &byte, 1) > 0) {}
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go_[0]);
        char byte = 0;
        if (::read(ready[0], &byte, 1) != 1) throw std::runtime_error("the terminal did not save");
        ::close(ready[0]);
    }
    ~Logging_Terminal() {
        ::close(go_[1]);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    int go_[2];
    pid_t pid_ = -1;
};

// The exit beside .backup, warm, with DATA.mdb in write-ahead logging and
// another terminal holding it open with 750 saves in its log: DATA.mdb is
// copied through SQLite then.
void exit_with_a_log(const fs::path& kept, const fs::path& database_folder, const fs::path& scratch) {
    std::vector<double> exit_cpu, backup_cpu, ratio, memory;
    std::uintmax_t log_bytes = 0;
    for (int run = 0; run < runs; ++run) {
        restore(kept, database_folder);
        testsupport::sqlite3(database_folder / "DATA.mdb", "PRAGMA journal_mode = WAL;");
        Logging_Terminal terminal(database_folder / "DATA.mdb", 750);
        log_bytes = fs::file_size(database_folder / "DATA.mdb-wal");
        set_temperature(database_folder, Temperature::Warm);
        const Exit_Run exit = exit_in_child();
        if (!exit.ended_well) std::printf("    the exit did not end well: %s\n", exit.signal.c_str());
        const double backup = cpu_of_sqlite3([&] { sqlite3_backup(database_folder, scratch / "sqlite3-backup"); });
        exit_cpu.push_back(exit.cpu);
        backup_cpu.push_back(backup);
        ratio.push_back(exit.cpu / backup);
        memory.push_back(exit.memory_mb);
    }
    std::printf(
        "    warm, DATA.mdb in write-ahead logging, 750 saves (%.1f MB) in its log, held open: cpu s exit %s"
        "  .backup %s  ratio %s  memory MB %s\n",
        static_cast<double>(log_bytes) / 1e6, text_of(spread(exit_cpu)).c_str(), text_of(spread(backup_cpu)).c_str(),
        text_of(spread(ratio)).c_str(), text_of(spread(memory), "%.0f").c_str());
    std::fflush(stdout);
}

// One exit in a memory cgroup of `megabytes`: whether it ended by itself
// with a whole backup.
void exit_within_a_memory_limit(const fs::path& kept, const fs::path& database_folder, int megabytes) {
    restore(kept, database_folder);
    std::string why_not;
    const std::unique_ptr<testsupport::MemoryCgroup> cgroup =
        testsupport::MemoryCgroup::make(static_cast<std::uintmax_t>(megabytes) << 20, why_not);
    if (!cgroup) {
        std::printf("    in a memory cgroup of %d MB: not run (%s)\n", megabytes, why_not.c_str());
        return;
    }
    fs::remove_all(database_folder / "Backup");
    set_temperature(database_folder, Temperature::Cold);
    const Exit_Run run = exit_in_child({}, [&](pid_t exit) {
        if (!cgroup->add(exit)) std::printf("    the exit could not be put into the cgroup\n");
    });
    std::string backup = "no backup";
    for (const auto& folder : fs::directory_iterator(database_folder / "Backup")) {
        bool whole = Is_Whole_Backup(folder.path().string());
        for (const char* name : Shop_Files)
            whole = whole && testsupport::sqlite3(folder.path() / name, "PRAGMA quick_check;").out == "ok\n";
        backup = whole ? "a whole backup" : "no whole backup";
    }
    std::printf(
        "    in a memory cgroup of %d MB, cold: %s, %s; the cgroup was charged at the most %.0f MB,"
        " %ju out-of-memory kills\n",
        megabytes, run.ended_well ? "ended by itself" : ("killed: " + run.signal).c_str(), backup.c_str(),
        static_cast<double>(cgroup->peak()) / (1 << 20), cgroup->oom_kills());
    std::fflush(stdout);
}

void bench(int megabytes, int cgroup_megabytes) {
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
    const std::string free_space =
        testsupport::sqlite3(kept / "DATA.mdb",
                             "SELECT printf('%.0f %% free in its pages, %d free pages', 100.0 * sum(unused) / "
                             "sum(pgsize), (SELECT freelist_count FROM pragma_freelist_count)) FROM dbstat;")
            .out;
    std::printf("DATA.mdb %.1f MB (%s)\n", data_mb, free_space.substr(0, free_space.find('\n')).c_str());
    restore(kept, database_folder);
    const Exit_Room room = room_of_one_exit(database_folder);
    std::printf(
        "    one exit took at the most %.1f MB more on the database's disk (%.2f x the three files) and %.0f MB of"
        " memory\n",
        room.extra_mb, room.extra_mb * 1e6 / static_cast<double>(files), room.memory_mb);
    fs::remove_all(database_folder / "Backup");
    vacuum_for_reference(kept, folder.path());

    for (const Temperature t : {Temperature::Cold, Temperature::Warm})
        cpu_against_backup(kept, database_folder, folder.path(), t, false);
    cpu_against_backup(kept, database_folder, folder.path(), Temperature::Warm, true);

    for (const Temperature t : {Temperature::Cold, Temperature::Warm}) {
        restore(kept, database_folder);
        exits_beside_a_saving_terminal(database_folder, t, "");
    }
    restore(kept, database_folder);
    {
        Disk_Load load(folder.path());
        exits_beside_a_saving_terminal(database_folder, Temperature::Warm, " under another program's writing");
    }
    exit_with_a_log(kept, database_folder, folder.path());
    if (cgroup_megabytes > 0) exit_within_a_memory_limit(kept, database_folder, cgroup_megabytes);
}

}  // namespace

int main(int argc, char** argv) {
    platform::forms::ensure_application();
    std::vector<int> sizes;
    int cgroup_megabytes = 1024;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--cgroup" && i + 1 < argc)
            cgroup_megabytes = std::atoi(argv[++i]);
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) sizes = {50, 190, 650};
    for (int megabytes : sizes) bench(megabytes, cgroup_megabytes);
    return 0;
}
