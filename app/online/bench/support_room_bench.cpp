// The room the support download asks for against the room it takes, at
// shops' files of a few kinds, on every layout of the shop's folders:
// DataBase and Temp on one disk, or each on a disk of its own.
//
// - asked: what the program's log says the download counted on each disk,
//   on disks with nothing free (tmpfs, seen by a forked process): every
//   disk then lacks all it needs, and the log names each with the bytes;
// - needed: the most the download's files took at once on each disk, with
//   room enough: the blocks allocated to the files of DataBase, of Temp,
//   and of both (one disk), looked at at every system call of the download
//   (traced), less what was there before.
//
// The served files are the shop's own with a change, as the support desk
// returns them; "worn" files had a quarter (or half) of their slips deleted
// here and there, "purged" ones their older half, so that their copies in
// Temp are compacted and their copies in the program's schema are smaller
// than they are. A file "served compacted" is the shop's worn file as the
// support desk compacted it, one "served without indexes" the shop's file
// with the program's indexes dropped: both smaller than the live file, with
// its rows. MB are millions of bytes, as the shop is told them.
//
// Run: bench/support_room_bench [shop name ...]
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/settings.h"
#include "app/core/records/system_records.h"
#include "app/core/tests/small_disk.h"
#include "app/online/database_hold.h"
#include "app/online/support_download.h"
#include "app/online/update_server.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"
#include "testsupport/background_process.h"
#include "testsupport/killed_at_step.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"
#include "testsupport/tls_certificate.h"

namespace fs = std::filesystem;
using namespace orvane;

namespace {

// What the support desk returns of the shop's files.
enum class Served { As_The_Shop_Has_Them, Compacted, Without_Indexes };

struct Shop {
    const char* name;
    int data_slips, old_slips;
    const char* wear;  // what was deleted: "" nothing
    Served served;
};

void sql(const fs::path& file, const std::string& script) {
    const testsupport::ProcessResult r = testsupport::sqlite3(file, script);
    if (r.exit_code != 0) throw std::runtime_error("sqlite3 failed: " + script);
}

void add_slips(const fs::path& file, int first, int count) {
    sql(file, "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) + " UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  std::to_string(first + count - 1) +
                  ") INSERT INTO T_URIAGE (DNO, CNCD, UCHINO, HTDATE, SORT1, TDADDR, HINMEI) "
                  "SELECT i, i % 97, i, printf('2009-%02d-%02d', i % 12 + 1, i % 28 + 1), i, "
                  "hex(randomblob(60)), hex(randomblob(60)) FROM n;");
}

// The bytes the files directly in `folder` take on its disk, a file under
// two names (the swap keeps the old files by hard links) once.
std::uintmax_t allocated(const fs::path& folder, std::set<std::pair<dev_t, ino_t>>& seen) {
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && seen.insert({st.st_dev, st.st_ino}).second)
            bytes += static_cast<std::uintmax_t>(st.st_blocks) * 512;
    }
    return bytes;
}

void hold(Database_Hold& held) {
    Close_Databases();
    if (!held.take({Data_Mdb_Path, OldData_Mdb_Path}, Database_Hold_Wait))
        throw std::runtime_error("the files are held: " + held.failure());
}

// The shop's program folder made anew at `pf` and the support desk's files
// for it in `served`.
void make_shop(const Shop& shop, const fs::path& pf, const fs::path& served) {
    fs::remove_all(pf);
    testsupport::lay_out_program_folder(pf);
    fs::create_directories(pf / "Temp");
    Set_Program_Folder(pf.string());
    Db_Folder = (pf / "DataBase").string();
    Data_Mdb_Path = Db_Folder + "/DATA.mdb";
    OldData_Mdb_Path = Db_Folder + "/OldDATA.mdb";
    Temp_Folder = (pf / "Temp").string();
    System_Table_Create();
    Close_Databases();
    sql(Data_Mdb_Path, "UPDATE M_SYSTEM SET MECD = '12345', JName = '本日のデータ';");
    add_slips(Data_Mdb_Path, 1, shop.data_slips);
    add_slips(OldData_Mdb_Path, 1'000'001, shop.old_slips);
    if (*shop.wear)
        for (const std::string& file : {Data_Mdb_Path, OldData_Mdb_Path})
            sql(file, std::string("DELETE FROM T_URIAGE WHERE ") + shop.wear + ";");
    System_Rec.MECD = "12345";
    fs::create_directories(served);
    const fs::path data = served / "data12345.mdb", old = served / "olddata12345.mdb";
    fs::copy_file(Data_Mdb_Path, data, fs::copy_options::overwrite_existing);
    fs::copy_file(OldData_Mdb_Path, old, fs::copy_options::overwrite_existing);
    sql(data, "UPDATE M_SYSTEM SET JName = 'サポート済';");
    for (const fs::path& file : {data, old}) {
        if (shop.served == Served::Compacted) sql(file, "VACUUM;");
        if (shop.served == Served::Without_Indexes)
            sql(file, "DROP INDEX T_URIAGE_CNCD; DROP INDEX T_URIAGE_UCHINO; DROP INDEX T_URIAGE_HTDATE; "
                      "DROP INDEX T_URIAGE_SORT1; VACUUM;");
    }
}

// What the download counted on each disk (by the first folder it writes
// there), read from the program's log of a download on disks with nothing
// free; empty when it told no shortage.
std::map<std::string, std::uintmax_t> asked_on(const std::vector<program_fixture::Small_Disk>& disks,
                                               const fs::path& scratch) {
    const fs::path log = scratch / "download.log";
    fs::remove(log);
    const program_fixture::Small_Disk_Run run =
        program_fixture::On_Small_Disks(disks, scratch, [&](program_fixture::Small_Disks&) {
            platform::log::open(log);
            platform::net::FtpClient ftp;
            try {
                Support_Download(ftp, hold);
            } catch (const std::exception&) {
            }
            platform::log::close();
            return std::string();
        });
    std::map<std::string, std::uintmax_t> asked;
    if (!run.namespace_allowed || !fs::exists(log)) return asked;
    const std::string text = testsupport::read_file(log);
    static const std::regex line("too little room on the disk of ([^:\n]+): ([0-9]+) bytes needed");
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
        const std::string folder = fs::path((*it)[1].str()).filename().string();
        if (!asked.contains(folder)) asked[folder] = std::stoull((*it)[2].str());
    }
    return asked;
}

// The most the download's files took at once in DataBase, in Temp and in
// both, in bytes; empty when it failed.
std::map<std::string, std::uintmax_t> needed_with_room_enough() {
    const fs::path database(Db_Folder), temp(Temp_Folder);
    const auto now = [&] {
        std::set<std::pair<dev_t, ino_t>> seen_alone_d, seen_alone_t, seen_both;
        const std::uintmax_t d = allocated(database, seen_alone_d), t = allocated(temp, seen_alone_t);
        const std::uintmax_t both = allocated(database, seen_both) + allocated(temp, seen_both);
        return std::map<std::string, std::uintmax_t>{{"DataBase", d}, {"Temp", t}, {"one disk", both}};
    };
    const std::map<std::string, std::uintmax_t> before = now();
    std::map<std::string, std::uintmax_t> most = before;
    const testsupport::StepOutcome outcome = testsupport::run_traced(
        [] {
            platform::net::FtpClient ftp;
            Support_Download(ftp, hold);
        },
        [&](int) {
            for (const auto& [where, bytes] : now()) most[where] = std::max(most[where], bytes);
            return testsupport::AtStop::Go_On;
        });
    if (outcome != testsupport::StepOutcome::Ended) return {};
    for (auto& [where, bytes] : most) bytes -= before.at(where);
    return most;
}

void print_row(const char* shop, const char* layout, std::optional<std::uintmax_t> asked, std::uintmax_t needed) {
    char asked_mb[32] = "-", over[32] = "-";
    if (asked) {
        std::snprintf(asked_mb, sizeof asked_mb, "%.2f", static_cast<double>(*asked) / 1e6);
        if (needed > 0)
            std::snprintf(over, sizeof over, "%+.1f %%",
                          100.0 * (static_cast<double>(*asked) - static_cast<double>(needed)) /
                              static_cast<double>(needed));
    }
    std::printf("%-30s %-16s %10s %10.2f %9s\n", shop, layout, asked_mb, static_cast<double>(needed) / 1e6, over);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    testsupport::TempDir dir{"support-room-bench"};
    testsupport::ScopedRegistry registry;
    platform::log::open(dir.path() / "bench.log");  // the download's lines, apart from the figures
    const fs::path ftp_dir = dir.path() / "ftp";
    const fs::path root = ftp_dir / "root";
    fs::create_directories(root / "Download");
    const testsupport::TlsCertificate certificate = testsupport::make_self_signed_certificate(dir.path(), "localhost");
    const fs::path peer = fs::path(ORVANE_SOURCE_DIR) / "platform/net/tests/ftp_peer.py";
    // The support desk, anew for each shop: the test server ends by itself
    // after ten minutes, and all the shops take longer.
    std::optional<testsupport::BackgroundProcess> server;
    const auto start_server = [&] {
        server.reset();
        fs::remove(ftp_dir / "port");
        server.emplace(
            testsupport::python_command(peer, {ftp_dir.string(), root.string(), "--user", "support", "--tls",
                                               certificate.certificate.string(), certificate.key.string()}),
            dir.path() / "ftp.log");
        if (!testsupport::wait_for([&] { return fs::exists(ftp_dir / "port"); })) return false;
        UpdateServer support;
        support.host = "localhost";
        support.port = std::stol(testsupport::read_file(ftp_dir / "port"));
        support.support_user = "support";
        support.password = "secret";
        support.ca_file = certificate.certificate.string();
        set_update_server(support);
        return true;
    };

    const char* const worn = "DNO % 4 = 0";
    const Shop shops[] = {
        {"small", 5'000, 2'500, "", Served::As_The_Shop_Has_Them},
        {"medium", 25'000, 12'500, "", Served::As_The_Shop_Has_Them},
        {"large", 100'000, 50'000, "", Served::As_The_Shop_Has_Them},
        {"medium, worn", 25'000, 12'500, worn, Served::As_The_Shop_Has_Them},
        {"medium, worn by half", 25'000, 12'500, "DNO % 2 = 0", Served::As_The_Shop_Has_Them},
        {"large, worn", 100'000, 50'000, worn, Served::As_The_Shop_Has_Them},
        {"large, purged", 100'000, 50'000, "DNO < (SELECT (min(DNO) + max(DNO)) / 2 FROM T_URIAGE)",
         Served::As_The_Shop_Has_Them},
        {"medium, served without indexes", 25'000, 12'500, "", Served::Without_Indexes},
        {"medium, worn, served compacted", 25'000, 12'500, worn, Served::Compacted},
    };
    const std::set<std::string> chosen(argv + 1, argv + argc);
    std::printf("%-30s %-16s %10s %10s %9s\n", "shop", "layout", "asked MB", "needed MB", "over");
    for (const Shop& shop : shops) {
        if (!chosen.empty() && !chosen.contains(shop.name)) continue;
        if (!start_server()) return 1;
        make_shop(shop, dir.path() / "Orvane", root / "Download");
        std::printf("# %s: DATA.mdb %.1f MB, OldDATA.mdb %.1f MB, served %.1f + %.1f MB\n", shop.name,
                    static_cast<double>(fs::file_size(Data_Mdb_Path)) / 1e6,
                    static_cast<double>(fs::file_size(OldData_Mdb_Path)) / 1e6,
                    static_cast<double>(fs::file_size(root / "Download" / "data12345.mdb")) / 1e6,
                    static_cast<double>(fs::file_size(root / "Download" / "olddata12345.mdb")) / 1e6);
        const std::map<std::string, std::uintmax_t> one =
            asked_on({program_fixture::Small_Disk{{Db_Folder, Temp_Folder}, 0}}, dir.path());
        const std::map<std::string, std::uintmax_t> apart = asked_on(
            {program_fixture::Small_Disk{{Temp_Folder}, 0}, program_fixture::Small_Disk{{Db_Folder}, 0}}, dir.path());
        const std::map<std::string, std::uintmax_t> needed = needed_with_room_enough();
        if (needed.empty()) {
            std::printf("%-30s the download failed\n", shop.name);
            continue;
        }
        const auto asked_at = [](const std::map<std::string, std::uintmax_t>& asked,
                                 const std::string& folder) -> std::optional<std::uintmax_t> {
            const auto it = asked.find(folder);
            if (it == asked.end()) return std::nullopt;
            return it->second;
        };
        // On one disk, the disk is named by the first folder written there.
        std::optional<std::uintmax_t> one_disk = asked_at(one, "Temp");
        if (!one_disk) one_disk = asked_at(one, "DataBase");
        print_row(shop.name, "one disk", one_disk, needed.at("one disk"));
        print_row(shop.name, "Temp apart", asked_at(apart, "Temp"), needed.at("Temp"));
        print_row(shop.name, "DataBase apart", asked_at(apart, "DataBase"), needed.at("DataBase"));
    }
    return 0;
}
