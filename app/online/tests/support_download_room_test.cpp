// The support download on small disks of the shop's (each a tmpfs that only
// a forked process sees, holding the database folder, the Temp folder or
// both) against the support desk on loopback. The room the whole download
// takes (the copies in Temp, both files fetched, their copies in the
// program's schema) is counted before the first byte is fetched, on each
// disk once, and a shortage told in one message naming each folder's disk
// and the MB missing there, as the backups tell theirs. A try that fails
// leaves nothing it made, so that freeing exactly what was asked makes the
// next try succeed; a disk that another program fills during the download,
// or a copy that outgrows its file, is told the same way.
#include <sys/stat.h>
#include <sys/wait.h>

#include <regex>
#include <set>

#include "app/core/tests/small_disk.h"
#include "app/online/received_databases.h"
#include "app/online/tests/support_fixture.h"
#include "testsupport/killed_at_step.h"

namespace {

using namespace support_test;
using namespace orvane;
using program_fixture::Small_Disk;
using program_fixture::Small_Disks;

// A shortage as the shop is told it: the folder named, the MB missing there.
struct Shortage {
    std::string folder;
    std::uintmax_t bytes;  // the MB told, in bytes
};

// The shortages an error box tells, each in the form the backups tell
// theirs; nothing when the box tells anything else.
std::optional<std::vector<Shortage>> shortages_told(std::string text) {
    std::erase(text, ' ');  // the balloon may break its lines at a blank, which then goes
    const std::string head = "[12075]";
    if (text.rfind(head, 0) != 0) return std::nullopt;
    static const std::regex one("ディスクの空き容量が足りません。（([^（）]+)）あと([0-9]+)\\.([0-9])MB必要です。");
    std::vector<Shortage> told;
    auto at = text.cbegin() + static_cast<std::ptrdiff_t>(head.size());
    for (std::smatch m; at != text.cend(); at = m[0].second) {
        if (!std::regex_search(at, text.cend(), m, one, std::regex_constants::match_continuous)) return std::nullopt;
        told.push_back({m[1].str(), std::stoull(m[2].str()) * 1'000'000 + std::stoull(m[3].str()) * 100'000});
    }
    if (told.empty()) return std::nullopt;
    return told;
}

class SupportDownloadRoom : public SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        // Files of some MB, so that the MB told mean something: DATA.mdb
        // larger than OldDATA.mdb, and smaller than the copies of both in Temp.
        add_slips(Data_Mdb_Path, 1, 5000);
        add_slips(OldData_Mdb_Path, 100001, 4000);
        sql(Data_Mdb_Path, "UPDATE M_SYSTEM SET JName = '本日のデータ';");
        fs::create_directories(Temp_Folder);
        start_mail_server();
        prepare_download();
        // This process's connections would hold the files against the children's transfers.
        Close_Databases();
    }

    // `count` slips numbered from `first`, with the goods and addresses a
    // shop writes: rows of some hundred bytes, indexed as the program
    // indexes them.
    static void add_slips(const fs::path& file, int first, int count) {
        sql(file, "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
                      " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(first + count - 1) +
                      ") INSERT INTO T_URIAGE (DNO, CNCD, UCHINO, HTDATE, SORT1, TDADDR, HINMEI) "
                      "SELECT i, i % 97, i, printf('2009-%02d-%02d', i % 12 + 1, i % 28 + 1), i, "
                      "hex(randomblob(60)), hex(randomblob(60)) FROM n;");
    }

    static std::uintmax_t size_of(const fs::path& file) { return fs::file_size(file); }
    std::uintmax_t served_data() const { return size_of(support_root / "Download" / "data12345.mdb"); }
    std::uintmax_t served_old() const { return size_of(support_root / "Download" / "olddata12345.mdb"); }
    std::uintmax_t live_files() const { return size_of(Data_Mdb_Path) + size_of(OldData_Mdb_Path); }

    // What one try came to: received, or the error box's text.
    struct Try {
        bool received = false;
        std::string told;
    };

    Try try_download() {
        seen.clear();
        pf::DialogScript script;
        user(script);
        download();
        if (seen_titles() == std::vector<std::string>{"重要！！！", "Download_Box", "最終確認", "確認"})
            return {true, {}};
        if (seen_titles() == std::vector<std::string>{"重要！！！", "Download_Box", "最終確認", "error"})
            return {false, seen[3].text};
        return {false, "shown: " + ::testing::PrintToString(seen_titles())};
    }

    // The commands the support server received so far (each is written
    // before the server answers it, and every try has had its answers).
    std::string commands_so_far() const {
        const fs::path log = ftp_dir / "commands.log";
        return fs::exists(log) ? testsupport::read_file(log) : std::string();
    }
    static std::size_t count_of(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    // What a failed try must leave: the live files as they were, nothing
    // beside them, nothing in Temp (which was empty before).
    std::string left_by_a_failure(const std::pair<std::string, std::string>& before) const {
        std::string faults;
        if (live_bytes() != before) faults += "the live files changed\n";
        if (!database_folder().empty()) faults += "left: " + ::testing::PrintToString(database_folder()) + "\n";
        for (const char* name : {"DATA.mdb", "OldDATA.mdb"})
            if (fs::exists(fs::path(Temp_Folder) / name)) faults += std::string("left in Temp: ") + name + "\n";
        return faults;
    }

    // The received files in place (`old_slips` in the archive) and the
    // shop's files kept in Temp.
    std::string received_whole(const std::string& old_slips = "4000") const {
        std::string faults;
        if (sql(Data_Mdb_Path, "SELECT JName FROM M_SYSTEM;") != "サポート済\n") faults += "DATA.mdb not received\n";
        if (sql(OldData_Mdb_Path, "SELECT count(*) FROM T_URIAGE WHERE HINMEI = '修正済';") != old_slips + "\n")
            faults += "OldDATA.mdb not received\n";
        if (sql(fs::path(Temp_Folder) / "DATA.mdb", "SELECT JName FROM M_SYSTEM;") != "本日のデータ\n")
            faults += "no copy of the shop's DATA.mdb in Temp\n";
        if (!database_folder().empty()) faults += "left: " + ::testing::PrintToString(database_folder()) + "\n";
        return faults;
    }

    // A first try and, when it is refused for room, a second after freeing
    // exactly the MB told on each disk named (`disk_of` the folder's
    // name). Whatever the first try does, nothing may have been fetched
    // before it was refused, and it leaves nothing; the second is received.
    std::string refused_then_received(Small_Disks& disks,
                                      const std::function<std::size_t(const std::string&)>& disk_of) {
        const auto before = live_bytes();
        const Try first = try_download();
        if (first.received) return received_whole();
        const std::optional<std::vector<Shortage>> told = shortages_told(first.told);
        if (!told) return "told: " + first.told + "\n";
        std::string faults;
        if (count_of(commands_so_far(), "RETR") != 0) faults += "fetched before it was refused: " + first.told + "\n";
        faults += left_by_a_failure(before);
        std::vector<std::string> folders;
        for (const Shortage& s : *told) {
            folders.push_back(s.folder);
            if (!disks.free(disk_of(s.folder), s.bytes)) return faults + "cannot free room\n";
        }
        if (std::set<std::string>(folders.begin(), folders.end()).size() != folders.size())
            faults += "a disk told twice: " + first.told + "\n";
        const Try second = try_download();
        if (!second.received) return faults + "after freeing what " + first.told + " asked: " + second.told + "\n";
        return faults + received_whole();
    }
};

// DataBase and Temp on one disk, at levels of free room from almost none to
// more than enough: the copies in Temp not fitting, DATA.mdb's get not
// fitting beside them, its copy into the program's schema not fitting
// beside both fetched files, and room enough. A count of one step alone
// asked for too little, and copies a failed try left in Temp took the room
// freed for the next.
TEST_F(SupportDownloadRoom, OnOneDiskATryIsReceivedOrRefusedBeforeFetchingAndTheRoomAskedIsEnough) {
    start_support_server();
    const std::uintmax_t backups = live_files(), data = served_data(), old = served_old();
    ASSERT_LT(data, backups) << "the copies in Temp outweigh DATA.mdb";
    const std::uintmax_t levels[] = {backups / 2, backups + data / 2, backups + data + old + data / 2,
                                     backups + 2 * data + old + (1 << 20)};
    for (const std::uintmax_t level : levels) {
        SCOPED_TRACE("free " + std::to_string(level));
        fs::remove(ftp_dir / "commands.log");
        const program_fixture::Small_Disk_Run run = program_fixture::On_Small_Disks(
            {Small_Disk{{Db_Folder, Temp_Folder}, level}}, root.path(), [&](Small_Disks& disks) -> std::string {
                return refused_then_received(disks, [](const std::string&) { return std::size_t{0}; });
            });
        if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
        EXPECT_EQ(run.faults, "");
    }
}

// The copies an earlier download kept in Temp go when this download's take
// their names, before anything is fetched: a shop with them is asked for
// that much less, and the room it is asked for is enough.
TEST_F(SupportDownloadRoom, TheCopiesOfAnEarlierDownloadInTempAreCountedAsGoing) {
    start_support_server();
    // What a try tells on one disk with `level` free: the MB asked for, or 0 when received.
    const auto asked_at = [&](std::uintmax_t level) -> std::optional<std::uintmax_t> {
        const fs::path result = root.path() / "asked";
        fs::remove(result);
        const program_fixture::Small_Disk_Run run = program_fixture::On_Small_Disks(
            {Small_Disk{{Db_Folder, Temp_Folder}, level}}, root.path(), [&](Small_Disks&) -> std::string {
                const Try tried = try_download();
                const std::optional<std::vector<Shortage>> told = shortages_told(tried.told);
                if (!tried.received && (!told || told->size() != 1)) return "told: " + tried.told;
                testsupport::write_file(result, std::to_string(tried.received ? 0 : told->front().bytes));
                return "";
            });
        if (!run.namespace_allowed) return std::nullopt;
        EXPECT_EQ(run.faults, "");
        return std::stoull(testsupport::read_file(result));
    };
    const std::optional<std::uintmax_t> without = asked_at(0);
    if (!without) GTEST_SKIP() << "no mount namespace of its own here";
    // An earlier copy of DATA.mdb (the shop deleted that of OldDATA.mdb):
    // small enough that the download, not the making of the copies, still
    // takes the most at once.
    const std::uintmax_t earlier = size_of(Data_Mdb_Path);
    fs::copy_file(Data_Mdb_Path, fs::path(Temp_Folder) / "DATA.mdb");
    const std::uintmax_t with = asked_at(0).value_or(0);
    // Less by the earlier copies, give or take the tenth of a MB told and a block of each.
    EXPECT_NEAR(static_cast<double>(*without - with), static_cast<double>(earlier), 100'000 + 2 * 4096);
    EXPECT_EQ(asked_at(with), std::optional<std::uintmax_t>(0)) << "received with the room asked for";
}

// Temp and DataBase on disks of their own: each disk counted with what the
// download puts on it, and a shortage on both told in one message. The
// database folder's disk with room for both fetched files and not for the
// copy of DATA.mdb was once told "DATA.mdb を写せません。ディスクの空き容量が
// 足りません。", naming neither folder nor MB.
TEST_F(SupportDownloadRoom, OnTwoDisksEachIsCountedAndBothShortagesAreToldAtOnce) {
    start_support_server();
    const std::uintmax_t backups = live_files(), data = served_data(), old = served_old();
    const std::uintmax_t plenty = backups + 2 * (data + old);
    struct Level {
        std::uintmax_t temp, database;
    };
    const Level levels[] = {
        {plenty, data / 2}, {plenty, data + old + data / 2}, {backups / 2, plenty}, {backups / 2, data / 2}};
    for (const Level& level : levels) {
        SCOPED_TRACE("free in Temp " + std::to_string(level.temp) + ", in DataBase " + std::to_string(level.database));
        fs::remove(ftp_dir / "commands.log");
        const program_fixture::Small_Disk_Run run = program_fixture::On_Small_Disks(
            {Small_Disk{{Temp_Folder}, level.temp}, Small_Disk{{Db_Folder}, level.database}}, root.path(),
            [&](Small_Disks& disks) -> std::string {
                return refused_then_received(
                    disks, [](const std::string& folder) { return std::size_t{folder == "Temp" ? 0u : 1u}; });
            });
        if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
        EXPECT_EQ(run.faults, "");
    }
}

// Room enough was counted, and another program fills the disk while either
// file is half-way fetched: the try fails leaving nothing it made, tells
// the folder and the MB missing now (the other program's file staying),
// and making that much room makes the next try succeed.
TEST_F(SupportDownloadRoom, ADiskAnotherProgramFillsDuringTheGetIsToldAsAShortageAndLeftAsItWas) {
    for (const char* served : {"data12345.mdb", "olddata12345.mdb"}) {
        SCOPED_TRACE(served);
        start_support_server({"--pause", std::string(served) + "=65536"});
        const fs::path resume = ftp_dir / "resume";
        fs::remove(resume);
        fs::remove(ftp_dir / "commands.log");
        const fs::path part =
            Fetched_Name(std::string(served).starts_with("data") ? Data_Mdb_Path : OldData_Mdb_Path).string() + ".part";
        const std::uintmax_t level = live_files() + 2 * (served_data() + served_old());
        const program_fixture::Small_Disk_Run run = program_fixture::On_Small_Disks(
            {Small_Disk{{Db_Folder, Temp_Folder}, level}}, root.path(), [&](Small_Disks& disks) -> std::string {
                // The other program: once the file is half-way, it takes all
                // the room left, and lets the server go on.
                const pid_t other = ::fork();
                if (other == 0) {
                    const bool half_way = testsupport::wait_for([&] {
                        std::error_code ec;
                        const std::uintmax_t bytes = fs::file_size(part, ec);
                        return !ec && bytes > 0;
                    });
                    const bool filled = half_way && disks.fill(0);
                    testsupport::write_file(resume, "");
                    ::_exit(filled ? 0 : 1);
                }
                const auto before = live_bytes();
                const Try first = try_download();
                int status = 0;
                ::waitpid(other, &status, 0);
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the other program did not fill the disk";
                const std::optional<std::vector<Shortage>> told = shortages_told(first.told);
                if (first.received || !told || told->size() != 1) return "told: " + first.told;
                std::string faults = left_by_a_failure(before);
                if (!disks.free(0, told->front().bytes)) return faults + "cannot free room";
                const Try second = try_download();
                if (!second.received) return faults + "after freeing what " + first.told + " asked: " + second.told;
                return faults + received_whole();
            });
        if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
        EXPECT_EQ(run.faults, "");
    }
}

// A DATA.mdb returned without the program's indexes is smaller than its
// copy in the program's schema, and DataBase lies on a disk of its own.
// Before the files are fetched the copy can only be counted from the live
// file it stands for; once DATA.mdb is here its copy is counted from its
// rows, indexes included, before anything of it is written: with the room
// first asked for, the try is refused then, saying how many MB the database
// folder's disk lacks (never that DATA.mdb cannot be copied, never a disk
// filled half-way through the copy) and leaving nothing it made; freeing
// that makes the next try succeed. It once took three tries, each told
// 「（DataBase）あと 0.1 MB」 and each fetching both files again.
TEST_F(SupportDownloadRoom, ACopyThatOutgrowsItsFileIsCountedFromItsRowsAndTheNextTrySucceeds) {
    const fs::path served = support_root / "Download" / "data12345.mdb";
    sql(served,
        "DROP INDEX T_URIAGE_CNCD; DROP INDEX T_URIAGE_UCHINO; DROP INDEX T_URIAGE_HTDATE; DROP INDEX T_URIAGE_SORT1; "
        "VACUUM;");
    // An empty archive, so that DATA.mdb's copy is the most the download
    // puts on the disk at once.
    sql(support_root / "Download" / "olddata12345.mdb", "DELETE FROM T_URIAGE; VACUUM;");
    ASSERT_LT(served_data() + (256 << 10), size_of(Data_Mdb_Path)) << "the indexes take room";
    start_support_server();
    // First with no room at all in DataBase: the MB told are what the count
    // makes of it before anything is fetched.
    const std::uintmax_t plenty = 2 * live_files();
    const program_fixture::Small_Disk_Run count_run = program_fixture::On_Small_Disks(
        {Small_Disk{{Temp_Folder}, plenty}, Small_Disk{{Db_Folder}, 0}}, root.path(), [&](Small_Disks&) -> std::string {
            const Try refused = try_download();
            const std::optional<std::vector<Shortage>> told = shortages_told(refused.told);
            if (!told || told->size() != 1) return "told: " + refused.told;
            testsupport::write_file(root.path() / "counted", std::to_string(told->front().bytes));
            return "";
        });
    if (!count_run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
    ASSERT_EQ(count_run.faults, "");
    const std::uintmax_t counted = std::stoull(testsupport::read_file(root.path() / "counted"));

    fs::remove(ftp_dir / "commands.log");
    const program_fixture::Small_Disk_Run run = program_fixture::On_Small_Disks(
        {Small_Disk{{Temp_Folder}, plenty}, Small_Disk{{Db_Folder}, counted}}, root.path(),
        [&](Small_Disks& disks) -> std::string {
            const auto before = live_bytes();
            const Try first = try_download();
            std::string faults = left_by_a_failure(before);
            if (count_of(commands_so_far(), "RETR") != 2) faults += "the count did not let it fetch\n";
            const std::optional<std::vector<Shortage>> told = shortages_told(first.told);
            if (!told || told->size() != 1 || told->front().folder != "DataBase" || told->front().bytes == 0)
                return faults + "told: " + first.told + "\n";
            if (!disks.free(1, told->front().bytes)) return faults + "cannot free room\n";
            const Try second = try_download();
            if (!second.received) return faults + "after freeing what " + first.told + " asked: " + second.told + "\n";
            return faults + received_whole("0");
        });
    EXPECT_EQ(run.faults, "");
}

// The room a download asks for is the most it takes at once, within a few
// percent and never less: the MB told on a disk with nothing free, against
// the most the download's files took at once with room enough (the blocks
// of the files in DataBase and Temp, looked at at every system call of a
// traced download). The shop's own files, and the same worn (a quarter of
// the slips deleted here and there): a worn file's copies in Temp and in
// the program's schema are smaller than it is, and were once counted as
// large as it is (24 % more than the download took for a large shop; 4 to
// 5 % for a shop's own files).
TEST_F(SupportDownloadRoom, TheRoomAskedIsTheMostTheDownloadTakesWithinAFewPercent) {
    start_support_server();
    const std::vector<fs::path> files{Data_Mdb_Path, OldData_Mdb_Path, support_root / "Download" / "data12345.mdb",
                                      support_root / "Download" / "olddata12345.mdb"};
    std::vector<std::string> as_made;
    for (const fs::path& file : files) as_made.push_back(testsupport::read_file(file));
    // The blocks of the files in DataBase and Temp, a file under two names
    // (the swap keeps the old files by hard links) once.
    const auto allocated = [&] {
        std::uintmax_t bytes = 0;
        std::set<std::pair<dev_t, ino_t>> seen;
        for (const fs::path& folder : {fs::path(Db_Folder), fs::path(Temp_Folder)})
            for (const auto& entry : fs::directory_iterator(folder)) {
                struct stat st {};
                if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                    seen.insert({st.st_dev, st.st_ino}).second)
                    bytes += static_cast<std::uintmax_t>(st.st_blocks) * 512;
            }
        return bytes;
    };
    for (const bool worn : {false, true}) {
        SCOPED_TRACE(worn ? "worn" : "the shop's own files");
        for (std::size_t i = 0; i < files.size(); ++i) testsupport::write_file(files[i], as_made[i]);
        fs::remove_all(Temp_Folder);
        fs::create_directories(Temp_Folder);
        if (worn)
            for (const fs::path& file : files) sql(file, "DELETE FROM T_URIAGE WHERE DNO % 4 = 0;");
        const program_fixture::Small_Disk_Run run = program_fixture::On_Small_Disks(
            {Small_Disk{{Db_Folder, Temp_Folder}, 0}}, root.path(), [&](Small_Disks&) -> std::string {
                const std::optional<std::vector<Shortage>> told = shortages_told(try_download().told);
                if (!told || told->size() != 1) return "no shortage told";
                testsupport::write_file(root.path() / "asked", std::to_string(told->front().bytes));
                return "";
            });
        if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
        ASSERT_EQ(run.faults, "");
        const std::uintmax_t asked = std::stoull(testsupport::read_file(root.path() / "asked"));

        const std::uintmax_t before = allocated();
        std::uintmax_t most = before;
        pf::DialogScript script;  // the child's dialogs, answered there
        user(script);
        const testsupport::StepOutcome traced = testsupport::run_traced([&] { download(); },
                                                                        [&](int) {
                                                                            most = std::max(most, allocated());
                                                                            return testsupport::AtStop::Go_On;
                                                                        });
        if (traced == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
        ASSERT_EQ(traced, testsupport::StepOutcome::Ended);
        ASSERT_EQ(received_whole(worn ? "3000" : "4000"), "");
        const std::uintmax_t taken = most - before;
        EXPECT_GE(asked, taken);
        EXPECT_LE(asked, taken + taken / 33 + 100'000) << "taken " << taken;
    }
}

// A server that answers no SIZE. The download counts what it can and never
// refuses on a guess: the sizes the folder's listing tells are counted as
// SIZE's would be (refused before anything is fetched; freeing what was
// asked makes the next try succeed). A server that tells no size at all:
// the files are fetched uncounted; a fetch its disk cannot hold fails,
// telling that disk full and leaving nothing (the part it wrote gone at
// once); once the files are here, the copies are counted from their rows
// before they are made, and freeing what is asked then makes the next try
// succeed.
TEST_F(SupportDownloadRoom, AServerThatTellsNoSizeIsCountedFromItsListingOrOnceItsFilesAreHere) {
    const std::uintmax_t backups = live_files(), data = served_data(), old = served_old();
    const auto on_one_disk = [&](std::uintmax_t level, const std::function<std::string(Small_Disks&)>& work) {
        fs::remove(ftp_dir / "commands.log");
        return program_fixture::On_Small_Disks({Small_Disk{{Db_Folder, Temp_Folder}, level}}, root.path(), work);
    };
    const auto refused_then_received_on = [&](Small_Disks& disks) {
        return refused_then_received(disks, [](const std::string&) { return std::size_t{0}; });
    };
    start_support_server({"--no-size"});
    for (const std::uintmax_t level : {backups + data / 2, backups + data + old + data / 2}) {
        SCOPED_TRACE("sizes listed, free " + std::to_string(level));
        const program_fixture::Small_Disk_Run run = on_one_disk(level, refused_then_received_on);
        if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
        EXPECT_EQ(run.faults, "");
    }

    // Told no size, on a database folder's disk of its own.
    start_support_server({"--no-size", "--no-listed-size"});
    const auto on_database_disk = [&](std::uintmax_t level, const std::function<std::string(Small_Disks&)>& work) {
        fs::remove(ftp_dir / "commands.log");
        return program_fixture::On_Small_Disks({Small_Disk{{Temp_Folder}, 4 * backups}, Small_Disk{{Db_Folder}, level}},
                                               root.path(), work);
    };
    {
        SCOPED_TRACE("no size told, DATA.mdb does not fit");
        const program_fixture::Small_Disk_Run run = on_database_disk(data / 2, [&](Small_Disks&) -> std::string {
            const auto before = live_bytes();
            const Try tried = try_download();
            std::string faults = left_by_a_failure(before);
            if (tried.told != "[12075]ディスクの空き容量が足りません。（DataBase）") faults += "told: " + tried.told;
            return faults;
        });
        EXPECT_EQ(run.faults, "");
    }
    {
        SCOPED_TRACE("no size told, the files fit and their copies do not");
        const program_fixture::Small_Disk_Run run =
            on_database_disk(data + old + (64 << 10), [&](Small_Disks& disks) -> std::string {
                const auto before = live_bytes();
                const Try first = try_download();
                std::string faults = left_by_a_failure(before);
                if (count_of(commands_so_far(), "RETR") != 2) faults += "not fetched\n";
                const std::optional<std::vector<Shortage>> told = shortages_told(first.told);
                if (!told || told->size() != 1 || told->front().folder != "DataBase")
                    return faults + "told: " + first.told;
                if (!disks.free(1, told->front().bytes)) return faults + "cannot free room";
                const Try second = try_download();
                if (!second.received) return faults + "after freeing what " + first.told + " asked: " + second.told;
                return faults + received_whole();
            });
        EXPECT_EQ(run.faults, "");
    }
}

}  // namespace
