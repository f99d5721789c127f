// The room the support download asks for against the room it takes, at
// shops' files of a few sizes, DataBase and Temp on one disk:
//
// - counted: the MB the download tells a shop whose disk has no room left
//   (a tmpfs with nothing free, seen by a forked process): all it counts;
// - taken: the most the download's files took at once on a disk with room
//   enough, summed over DataBase and Temp (blocks allocated, looked at at
//   every system call of the download, traced), less what was there before.
//
// The served files are the shop's own with a change, as the support desk
// returns them; "worn" files had a quarter of their slips deleted here and
// there, "purged" ones their older half, so that their copies in Temp are
// compacted and their copies in the program's schema are smaller than they
// are (a worn file's pages are a quarter empty, a purged one's pages half
// free). MB are millions of bytes, as the shop is told them.
//
// Run: bench/support_room_bench
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

struct Shop {
    const char* name;
    int data_slips, old_slips;
    const char* wear;  // what was deleted: "" nothing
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

// The bytes the files directly in `folders` take on their disk, a file under
// two names (the swap keeps the old files by hard links) once.
std::uintmax_t allocated(const std::vector<fs::path>& folders) {
    std::uintmax_t bytes = 0;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            struct stat st {};
            if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                seen.insert({st.st_dev, st.st_ino}).second)
                bytes += static_cast<std::uintmax_t>(st.st_blocks) * 512;
        }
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
    fs::copy_file(Data_Mdb_Path, served / "data12345.mdb", fs::copy_options::overwrite_existing);
    fs::copy_file(OldData_Mdb_Path, served / "olddata12345.mdb", fs::copy_options::overwrite_existing);
    sql(served / "data12345.mdb", "UPDATE M_SYSTEM SET JName = 'サポート済';");
}

// The MB the download tells on a disk with nothing free; "" and the text
// when it tells something else.
std::string counted_on_a_full_disk(const fs::path& scratch) {
    const program_fixture::Small_Disk_Run run = program_fixture::On_Small_Disks(
        {program_fixture::Small_Disk{{Db_Folder, Temp_Folder}, 0}}, scratch, [](program_fixture::Small_Disks&) {
            platform::net::FtpClient ftp;
            try {
                Support_Download(ftp, hold);
            } catch (const std::exception& e) {
                return std::string(e.what());
            }
            return std::string("received");
        });
    if (!run.namespace_allowed) return "no mount namespace here";
    const std::string told = run.faults;
    const std::size_t at = told.find("あと "), unit = told.find(" MB");
    if (at == std::string::npos || unit == std::string::npos) return "told: " + told;
    return told.substr(at + std::string("あと ").size(), unit - at - std::string("あと ").size());
}

// The most the download's files took at once, in bytes; 0 when it failed.
std::uintmax_t taken_with_room_enough() {
    const std::vector<fs::path> folders{Db_Folder, Temp_Folder};
    const std::uintmax_t before = allocated(folders);
    std::uintmax_t most = before;
    const testsupport::StepOutcome outcome = testsupport::run_traced(
        [] {
            platform::net::FtpClient ftp;
            Support_Download(ftp, hold);
        },
        [&](int) {
            most = std::max(most, allocated(folders));
            return testsupport::AtStop::Go_On;
        });
    if (outcome != testsupport::StepOutcome::Ended) return 0;
    return most - before;
}

}  // namespace

int main() {
    testsupport::TempDir dir{"support-room-bench"};
    testsupport::ScopedRegistry registry;
    const fs::path ftp_dir = dir.path() / "ftp";
    const fs::path root = ftp_dir / "root";
    fs::create_directories(root / "Download");
    const testsupport::TlsCertificate certificate = testsupport::make_self_signed_certificate(dir.path(), "localhost");
    const fs::path peer = fs::path(ORVANE_SOURCE_DIR) / "platform/net/tests/ftp_peer.py";
    testsupport::BackgroundProcess server(
        testsupport::python_command(peer, {ftp_dir.string(), root.string(), "--user", "support", "--tls",
                                           certificate.certificate.string(), certificate.key.string()}),
        dir.path() / "ftp.log");
    if (!testsupport::wait_for([&] { return fs::exists(ftp_dir / "port"); })) return 1;
    UpdateServer support;
    support.host = "localhost";
    support.port = std::stol(testsupport::read_file(ftp_dir / "port"));
    support.support_user = "support";
    support.password = "secret";
    support.ca_file = certificate.certificate.string();
    set_update_server(support);

    const Shop shops[] = {
        {"small", 5'000, 2'500, ""},
        {"medium", 25'000, 12'500, ""},
        {"large", 100'000, 50'000, ""},
        {"large, worn", 100'000, 50'000, "DNO % 4 = 0"},
        {"large, purged", 100'000, 50'000, "DNO < (SELECT (min(DNO) + max(DNO)) / 2 FROM T_URIAGE)"},
    };
    std::printf("%-14s %9s %9s %12s %12s %9s\n", "shop", "DATA MB", "Old MB", "counted MB", "taken MB", "over");
    for (const Shop& shop : shops) {
        make_shop(shop, dir.path() / "Orvane", root / "Download");
        const double data_mb = static_cast<double>(fs::file_size(Data_Mdb_Path)) / 1e6;
        const double old_mb = static_cast<double>(fs::file_size(OldData_Mdb_Path)) / 1e6;
        const std::string counted = counted_on_a_full_disk(dir.path());
        const double taken = static_cast<double>(taken_with_room_enough()) / 1e6;
        char* end = nullptr;
        const double counted_mb = std::strtod(counted.c_str(), &end);
        char over[32] = "-";
        if (end != counted.c_str() && *end == '\0') std::snprintf(over, sizeof over, "%+.1f", counted_mb - taken);
        std::printf("%-14s %9.1f %9.1f %12s %12.1f %9s\n", shop.name, data_mb, old_mb, counted.c_str(), taken, over);
    }
    return 0;
}
