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

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/core/tests/small_disk.h"
#include "app/online/download_room.h"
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

// The count's rules for what it learns on the way, on plans of a download
// whose files lie in one folder of the test's (one disk): each compared
// with a plan that states what the rule says it counts.
class DownloadRoomCount : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "DataBase");
        fs::create_directories(dir / "Temp");
    }

    // A download of two served files of 4 and 1 MB, their copies counted at
    // 5 and 1 MB, the copies in Temp not yet counted.
    Download_Plan plan() const {
        Download_Plan p;
        p.temp_folder = dir / "Temp";
        p.live = {dir / "DataBase" / "DATA.mdb", dir / "DataBase" / "OldDATA.mdb"};
        p.served = {4 * MB, MB};
        p.copy = p.copy_at_most = p.copy_more_than = {0, 0};
        p.count_copy(0, 5 * MB);
        p.count_copy(1, MB);
        return p;
    }

    // The most the download takes from `done` on, on the one disk.
    static std::uintmax_t needed(const Download_Plan& p, Download_Stage done = Download_Stage::Nothing_Written) {
        const std::vector<platform::db::DiskRoom> disks = Download_Room(p, done);
        EXPECT_EQ(disks.size(), 1u);
        return disks.empty() ? 0 : disks.front().needed;
    }

    static constexpr std::uintmax_t MB = 1 << 20;
    testsupport::TempDir dir{"download-room"};
};

// A copy its disk could not hold showed it takes more than the room it had;
// what it takes beyond is not known, and it is counted at an eighth more,
// from the start and on the way alike.
TEST_F(DownloadRoomCount, ACopyKnownToTakeMoreThanItsRoomIsCountedAtAnEighthMore) {
    Download_Plan outgrown = plan();
    outgrown.copy_more_than[0] = 8 * MB;
    Download_Plan stated = plan();
    stated.count_copy(0, 9 * MB);
    for (const Download_Stage done : {Download_Stage::Nothing_Written, Download_Stage::Fetched}) {
        EXPECT_EQ(needed(outgrown, done), needed(stated, done));
        EXPECT_GT(needed(outgrown, done), needed(plan(), done) + 3 * MB);
    }
}

// A count made again on the way takes each copy as it now knows it; a count
// from the start (what the next try is told) takes it at the most any count
// of this download took it at, as the next try counts it before it learns
// what this one learnt.
TEST_F(DownloadRoomCount, FromTheStartACopyIsCountedAtTheMostCountedSoFarAndOnTheWayAsItIsNow) {
    Download_Plan learnt = plan();
    learnt.count_copy(0, 9 * MB);
    learnt.count_copy(0, 2 * MB);
    Download_Plan most = plan(), now = plan();
    most.count_copy(0, 9 * MB);
    now.count_copy(0, 2 * MB);
    EXPECT_EQ(needed(learnt), needed(most));
    EXPECT_EQ(needed(learnt, Download_Stage::Fetched), needed(now, Download_Stage::Fetched));
    EXPECT_GT(needed(most), needed(now) + 3 * MB);
}

// Once made, the copies in Temp are counted at the room they took, whatever
// the snapshot counted them at; a count from the start then takes them at
// the larger of the two.
TEST_F(DownloadRoomCount, TheCopiesInTempOnceMadeAreCountedAtTheRoomTheyTook) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / "Temp").c_str(), &st), 0);
    const auto counted_at = [&](std::uintmax_t kept, std::vector<std::uintmax_t> made) {
        Download_Plan p = plan();
        p.backups = {platform::db::DiskRoom{static_cast<std::uintmax_t>(st.st_dev), dir / "Temp", kept, 0, kept}};
        p.backup_bytes = std::move(made);
        return p;
    };
    const std::uintmax_t made = needed(counted_at(6 * MB, {3 * MB, MB}), Download_Stage::Backups_Made);
    EXPECT_EQ(needed(counted_at(2 * MB, {3 * MB, MB}), Download_Stage::Backups_Made), made)
        << "the snapshot's count goes once they are made";
    EXPECT_EQ(needed(counted_at(6 * MB, {5 * MB, MB}), Download_Stage::Backups_Made), made + 2 * MB);
    EXPECT_EQ(needed(counted_at(6 * MB, {3 * MB, MB})), needed(counted_at(6 * MB, {})));
    EXPECT_GT(needed(counted_at(2 * MB, {5 * MB, MB})), needed(counted_at(2 * MB, {})) + 3 * MB);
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
    std::string received_whole() const { return received_whole(old_slips); }
    std::string received_whole(const std::string& old_slips) const {
        std::string faults;
        if (sql(Data_Mdb_Path, "SELECT JName FROM M_SYSTEM;") != "サポート済\n") faults += "DATA.mdb not received\n";
        if (sql(OldData_Mdb_Path, "SELECT count(*) FROM T_URIAGE WHERE HINMEI LIKE '修正済%';") != old_slips + "\n")
            faults += "OldDATA.mdb not received\n";
        if (sql(fs::path(Temp_Folder) / "DATA.mdb", "SELECT JName FROM M_SYSTEM;") != "本日のデータ\n")
            faults += "no copy of the shop's DATA.mdb in Temp\n";
        if (!database_folder().empty()) faults += "left: " + ::testing::PrintToString(database_folder()) + "\n";
        return faults;
    }

    // The slips of the archive the support desk marked, as the received files hold them.
    std::string old_slips = "4000";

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

// Another terminal saves slips into DATA.mdb after the download counted the
// room and before its copies in Temp are taken: they take more than was
// counted. The download counts again once they are made, and a disk that
// then lacks room is told before anything is fetched, leaving nothing it
// made and the other terminal's slips in place.
TEST_F(SupportDownloadRoom, TheCopiesInTempAreCountedAgainOnceMadeBeforeAnythingIsFetched) {
    start_support_server();
    const auto asked_with_nothing_free = [&]() -> std::optional<std::uintmax_t> {
        const program_fixture::Small_Disk_Run run = program_fixture::On_Small_Disks(
            {Small_Disk{{Db_Folder, Temp_Folder}, 0}}, root.path(), [&](Small_Disks&) -> std::string {
                const std::optional<std::vector<Shortage>> told = shortages_told(try_download().told);
                if (!told || told->size() != 1) return "no shortage told";
                testsupport::write_file(root.path() / "asked", std::to_string(told->front().bytes));
                return "";
            });
        if (!run.namespace_allowed) return std::nullopt;
        EXPECT_EQ(run.faults, "");
        return std::stoull(testsupport::read_file(root.path() / "asked"));
    };
    const std::optional<std::uintmax_t> asked = asked_with_nothing_free();
    if (!asked) GTEST_SKIP() << "no mount namespace of its own here";
    fs::remove(ftp_dir / "commands.log");
    const fs::path told_file = root.path() / "told", note = fs::path(Temp_Folder) / "DATA.mdb-download";
    const program_fixture::Small_Disk_Run run = program_fixture::On_Small_Disks(
        {Small_Disk{{Db_Folder, Temp_Folder}, *asked}}, root.path(), [&](Small_Disks&) -> std::string {
            bool saved = false;
            const testsupport::StepOutcome traced = testsupport::run_traced(
                [&] {
                    const Try tried = try_download();
                    testsupport::write_file(told_file, tried.received ? "received" : tried.told);
                },
                [&](int) {
                    // The count is made and the copies are not yet taken:
                    // the other terminal saves 1500 slips, a megabyte more
                    // than was counted (and less than would stop the copies
                    // themselves).
                    if (!saved && fs::exists(note)) {
                        add_slips(Data_Mdb_Path, 20001, 1500);
                        saved = true;
                    }
                    return testsupport::AtStop::Go_On;
                });
            if (traced == testsupport::StepOutcome::Unavailable) return "no tracing";
            std::string faults = saved ? "" : "the other terminal never saved\n";
            const std::string told = fs::exists(told_file) ? testsupport::read_file(told_file) : "nothing";
            const std::optional<std::vector<Shortage>> shortage = shortages_told(told);
            if (!shortage || shortage->size() != 1) faults += "told: " + told + "\n";
            if (count_of(commands_so_far(), "RETR") != 0) faults += "fetched before it was refused\n";
            if (sql(Data_Mdb_Path, "SELECT count(*) FROM T_URIAGE WHERE DNO > 20000;") != "1500\n")
                faults += "the other terminal's slips are gone\n";
            if (!database_folder().empty()) faults += "left: " + ::testing::PrintToString(database_folder()) + "\n";
            for (const char* name : {"DATA.mdb", "OldDATA.mdb"})
                if (fs::exists(fs::path(Temp_Folder) / name)) faults += std::string("left in Temp: ") + name + "\n";
            return faults;
        });
    if (run.faults == "no tracing") GTEST_SKIP() << "tracing a child is not allowed here";
    EXPECT_EQ(run.faults, "");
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

// The shop's files as the support desk returns them: the shop's own, or
// with a quarter of the slips deleted here and there (the shop's files and
// those returned), or smaller than their copies in the program's schema
// with the same rows (compacted by the support desk, or without the
// program's indexes).
struct Served_Files {
    const char* name;
    bool worn;
    const char* served;  // what the support desk did to the files it returns
    const char* shop = "";  // what the shop's files hold besides
};

void PrintTo(const Served_Files& files, std::ostream* out) { *out << files.name; }

class SupportDownloadServed : public SupportDownloadRoom, public ::testing::WithParamInterface<Served_Files> {
protected:
    void SetUp() override {
        SupportDownloadRoom::SetUp();
        const Served_Files& files = GetParam();
        // The archive marked in its goods names, its rows as long as the shop's.
        fs::copy_file(OldData_Mdb_Path, served_file("olddata12345.mdb"), fs::copy_options::overwrite_existing);
        sql(served_file("olddata12345.mdb"), "UPDATE T_URIAGE SET HINMEI = '修正済' || substr(HINMEI, 10);");
        for (const fs::path& file : {fs::path(Data_Mdb_Path), fs::path(OldData_Mdb_Path), served_file("data12345.mdb"),
                                     served_file("olddata12345.mdb")}) {
            if (*files.shop && file.parent_path() == Db_Folder) sql(file, files.shop);
            if (files.worn) sql(file, "DELETE FROM T_URIAGE WHERE DNO % 4 = 0;");
            if (*files.served && file.parent_path() == support_root / "Download") sql(file, files.served);
        }
        if (files.worn) old_slips = "3000";
        as_made = live_bytes();
        start_support_server();
    }

    fs::path served_file(const char* name) const { return support_root / "Download" / name; }

    // The shop's files as they were made, and nothing in Temp.
    void as_before() const {
        testsupport::write_file(Data_Mdb_Path, as_made.first);
        testsupport::write_file(OldData_Mdb_Path, as_made.second);
        for (const char* name : {"DATA.mdb", "OldDATA.mdb"}) fs::remove(fs::path(Temp_Folder) / name);
    }

    std::pair<std::string, std::string> as_made;
};

// The room asked for on each disk is the most the download holds there at
// once, within a few percent and never less, on every layout of the shop's
// folders: the MB told on disks with nothing free, against the most the
// download's files held at once with room enough (the blocks of the files
// in DataBase, in Temp and in both, looked at at every system call of a
// traced download). A disk with a twentieth more room than that is enough.
// The copies in Temp were once counted as large as the pages their files
// use while they were compacted (8 to 20 % more than they took, refusing a
// Temp of its own that had room), and a served file smaller than its copy
// at its own size (a quarter less than its copy took, once the files were
// fetched).
TEST_P(SupportDownloadServed, OnEveryLayoutTheRoomAskedIsTheMostEachDiskHoldsWithinAFewPercent) {
    // The MB told for each disk, by the folder named.
    const auto asked_on = [&](const std::vector<Small_Disk>& layout) -> std::optional<std::map<std::string, std::uintmax_t>> {
        const fs::path result = root.path() / "asked";
        fs::remove(result);
        const program_fixture::Small_Disk_Run run =
            program_fixture::On_Small_Disks(layout, root.path(), [&](Small_Disks&) -> std::string {
                const Try tried = try_download();
                const std::optional<std::vector<Shortage>> told = shortages_told(tried.told);
                if (!told || told->size() != layout.size()) return "told: " + tried.told;
                std::string lines;
                for (const Shortage& s : *told) lines += s.folder + " " + std::to_string(s.bytes) + "\n";
                testsupport::write_file(result, lines);
                return "";
            });
        if (!run.namespace_allowed) return std::nullopt;
        EXPECT_EQ(run.faults, "");
        std::map<std::string, std::uintmax_t> asked;
        std::istringstream lines(fs::exists(result) ? testsupport::read_file(result) : "");
        std::string folder;
        for (std::uintmax_t bytes = 0; lines >> folder >> bytes;) asked[folder] = bytes;
        return asked;
    };
    const auto one_disk = asked_on({Small_Disk{{Db_Folder, Temp_Folder}, 0}});
    if (!one_disk) GTEST_SKIP() << "no mount namespace of its own here";
    const auto apart = asked_on({Small_Disk{{Temp_Folder}, 0}, Small_Disk{{Db_Folder}, 0}});

    // The blocks of the files in each folder, a file under two names (the
    // swap keeps the old files by hard links) once.
    const auto allocated = [](const std::vector<fs::path>& folders) {
        std::uintmax_t bytes = 0;
        std::set<std::pair<dev_t, ino_t>> seen;
        for (const fs::path& folder : folders)
            for (const auto& entry : fs::directory_iterator(folder)) {
                struct stat st {};
                if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                    seen.insert({st.st_dev, st.st_ino}).second)
                    bytes += static_cast<std::uintmax_t>(st.st_blocks) * 512;
            }
        return bytes;
    };
    const std::vector<std::vector<fs::path>> layouts{{Db_Folder, Temp_Folder}, {Temp_Folder}, {Db_Folder}};
    std::vector<std::uintmax_t> before, most;
    for (const auto& folders : layouts) before.push_back(allocated(folders));
    most = before;
    pf::DialogScript script;  // the child's dialogs, answered there
    user(script);
    const testsupport::StepOutcome traced = testsupport::run_traced([&] { download(); },
                                                                    [&](int) {
                                                                        for (std::size_t l = 0; l < layouts.size(); ++l)
                                                                            most[l] = std::max(most[l], allocated(layouts[l]));
                                                                        return testsupport::AtStop::Go_On;
                                                                    });
    if (traced == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    ASSERT_EQ(traced, testsupport::StepOutcome::Ended);
    ASSERT_EQ(received_whole(), "");
    const std::uintmax_t needed_one = most[0] - before[0], needed_temp = most[1] - before[1],
                         needed_database = most[2] - before[2];
    const auto within_a_few_percent = [](const char* layout, std::optional<std::uintmax_t> asked, std::uintmax_t taken) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(asked.has_value()) << "nothing told";
        EXPECT_GE(*asked, taken);
        EXPECT_LE(*asked, taken + taken / 33 + 100'000) << "taken " << taken;
    };
    const auto told_for = [](const std::map<std::string, std::uintmax_t>& told, const char* folder) {
        const auto it = told.find(folder);
        return it == told.end() ? std::nullopt : std::optional<std::uintmax_t>(it->second);
    };
    within_a_few_percent("one disk", told_for(*one_disk, "Temp"), needed_one);
    ASSERT_TRUE(apart);
    within_a_few_percent("Temp apart", told_for(*apart, "Temp"), needed_temp);
    within_a_few_percent("DataBase apart", told_for(*apart, "DataBase"), needed_database);

    const std::vector<std::vector<Small_Disk>> a_twentieth_more{
        {Small_Disk{{Db_Folder, Temp_Folder}, needed_one + needed_one / 20}},
        {Small_Disk{{Temp_Folder}, needed_temp + needed_temp / 20},
         Small_Disk{{Db_Folder}, needed_database + needed_database / 20}}};
    for (const std::vector<Small_Disk>& layout : a_twentieth_more) {
        SCOPED_TRACE(layout.size() == 1 ? "one disk, a twentieth more" : "apart, a twentieth more");
        as_before();
        const program_fixture::Small_Disk_Run run =
            program_fixture::On_Small_Disks(layout, root.path(), [&](Small_Disks&) -> std::string {
                const Try tried = try_download();
                return tried.received ? received_whole() : "told: " + tried.told;
            });
        EXPECT_EQ(run.faults, "");
    }
}

// The files whose copies take more than the served file's size tells
// (compacted, without indexes), or than the live file's rows of the
// program's tables tell (a later version's table).
class SupportDownloadServedSmaller : public SupportDownloadServed {};

// Whatever room a disk has, the first try is received, or refused before
// anything is fetched (no RETR) leaving nothing it made, and freeing the MB
// told makes the next try succeed: on one disk and with DataBase apart, at
// room for the copies in Temp and both served files and not for a copy
// into the program's schema, and at room for half that copy. A DATA.mdb
// returned without the program's indexes was counted at its own size, 12 %
// short, and fetched to be refused after; freeing what was told then took
// three tries.
TEST_P(SupportDownloadServedSmaller, EveryTryIsReceivedOrRefusedBeforeAnythingIsFetched) {
    const std::uintmax_t backups = live_files(), live_data = size_of(Data_Mdb_Path);
    const std::uintmax_t fetched = size_of(served_file("data12345.mdb")) + size_of(served_file("olddata12345.mdb"));
    struct Level {
        const char* what;
        std::vector<Small_Disk> disks;
    };
    const Level levels[] = {
        {"one disk, no room for the copy", {Small_Disk{{Db_Folder, Temp_Folder}, backups + fetched + (64 << 10)}}},
        {"one disk, room for half the copy", {Small_Disk{{Db_Folder, Temp_Folder}, backups + fetched + live_data / 2}}},
        {"DataBase apart, no room for the copy",
         {Small_Disk{{Temp_Folder}, 2 * backups}, Small_Disk{{Db_Folder}, fetched + (64 << 10)}}},
        {"DataBase apart, room for half the copy",
         {Small_Disk{{Temp_Folder}, 2 * backups}, Small_Disk{{Db_Folder}, fetched + live_data / 2}}},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.what);
        as_before();
        fs::remove(ftp_dir / "commands.log");
        const program_fixture::Small_Disk_Run run =
            program_fixture::On_Small_Disks(level.disks, root.path(), [&](Small_Disks& disks) -> std::string {
                const std::string faults = refused_then_received(
                    disks, [](const std::string& folder) { return std::size_t{folder == "DataBase" ? 1u : 0u}; });
                return faults;
            });
        if (!run.namespace_allowed) GTEST_SKIP() << "no mount namespace of its own here";
        EXPECT_EQ(run.faults, "");
    }
}

// The served files of the kinds, as they come in every layout.
const Served_Files Served_Worn_And_Compacted{"WornAndCompacted", true, "VACUUM;"};
const Served_Files Served_Without_Indexes{
    "WithoutIndexes", false,
    "DROP INDEX T_URIAGE_CNCD; DROP INDEX T_URIAGE_UCHINO; DROP INDEX T_URIAGE_HTDATE; DROP INDEX T_URIAGE_SORT1; "
    "VACUUM;"};
// A later version's table in the shop's worn files: their compacted copies
// hold it, which their rows of the program's tables do not tell.
const Served_Files Served_With_A_Later_Versions_Table{
    "WornWithALaterVersionsTable", true, "",
    "CREATE TABLE T_LATER (ID INTEGER PRIMARY KEY, V TEXT);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
    "INSERT INTO T_LATER SELECT i, hex(randomblob(50)) FROM n;"};

std::string name_of(const ::testing::TestParamInfo<Served_Files>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Served, SupportDownloadServed,
                         ::testing::Values(Served_Files{"TheShopsOwn", false, ""}, Served_Files{"Worn", true, ""},
                                           Served_Worn_And_Compacted, Served_Without_Indexes,
                                           Served_With_A_Later_Versions_Table),
                         name_of);
INSTANTIATE_TEST_SUITE_P(Served, SupportDownloadServedSmaller,
                         ::testing::Values(Served_Worn_And_Compacted, Served_Without_Indexes,
                                           Served_With_A_Later_Versions_Table),
                         name_of);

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
