// Listing rules, the update server's layout and the FTP error report's
// texts; then a real server's listing judged under the program's clock.
#include <gtest/gtest.h>

#include <utime.h>

#include <ctime>
#include <fstream>
#include <optional>

#include "app/online/ftp_error_report.h"
#include "app/online/listing_rules.h"
#include "app/online/update_server.h"
#include "platform/clock/clock.h"
#include "platform/net/ftp.h"
#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;
using platform::clock::DateTime;

// listing_date parses the text and, when the result lies after now, even by one second, moves it
// back exactly one year; a date equal to now or earlier stays as it is, and text that does not
// parse gives no date.
TEST(ListingRules, ADateLaterThanNowLosesAYearAndNewerIsStrictlyLater) {
    // A fixed now keeps every expected date independent of the real clock.
    const DateTime now{2028, 3, 1, 10, 0, 0};
    struct Case {
        std::string text;
        std::optional<DateTime> date;
    };
    for (const Case& c :
         std::vector<Case>{{"2028-03-01 10:00:00", DateTime{2028, 3, 1, 10, 0, 0}},  // exactly now keeps its date
                           {"2028-03-01 10:01:00", DateTime{2027, 3, 1, 10, 1, 0}},  // a minute later: a year earlier
                           {"2028-03-01 10:00:01", DateTime{2027, 3, 1, 10, 0, 1}},
                           {"2028-12-31 23:59:00", DateTime{2027, 12, 31, 23, 59, 0}},
                           {"2027-03-01 10:01:00", DateTime{2027, 3, 1, 10, 1, 0}},  // already in the past
                           {"", std::nullopt},
                           {"Feb 30", std::nullopt}}) {
        // Streaming the text names the failing case in the test output.
        EXPECT_EQ(listing_date(c.text, now), c.date) << c.text;
    }
    // 29 February a year back is 28 February.
    EXPECT_EQ(listing_date("2028-02-29 12:00:00", DateTime{2028, 2, 29, 11, 0, 0}), (DateTime{2027, 2, 28, 12, 0, 0}));

    // is_newer is strict: a date equal to the local one is not newer, and one second either way
    // decides it.
    const DateTime local{2027, 5, 6, 7, 8, 9};
    EXPECT_FALSE(is_newer(local, local));
    EXPECT_TRUE(is_newer({2027, 5, 6, 7, 8, 10}, local));
    EXPECT_FALSE(is_newer({2027, 5, 6, 7, 8, 8}, local));
    // A later year wins although every other field is smaller.
    EXPECT_TRUE(is_newer({2028, 1, 1, 0, 0, 0}, local));
}

// update_file_kind classifies by name without regard to case, and a folder never gets a kind.
TEST(UpdateServerLayout, NamesInAnyCaseAreRecognisedAndPathsAreBuilt) {
    struct Case {
        std::string name;
        bool folder;
        UpdateFileKind kind;
    };
    // Among the .mdb names only Zip.mdb is a database here, and a bare "exe" with no dot still
    // counts as a related program.
    for (const Case& c : std::vector<Case>{{"ORVANE.EXE", false, UpdateFileKind::Main_Program},
                                           {"Ken_All.LZH", false, UpdateFileKind::Postal_Archive},
                                           {"Tool.Exe", false, UpdateFileKind::Related_Program},
                                           {"slip.FVF", false, UpdateFileKind::Form_File},
                                           {"Zip.mdb", false, UpdateFileKind::Database},
                                           {"DATA.MDB", false, UpdateFileKind::None},
                                           {"OldData.mdb", false, UpdateFileKind::None},
                                           {"readme.txt", false, UpdateFileKind::None},
                                           {"News", true, UpdateFileKind::None},
                                           {"old.exe", true, UpdateFileKind::None},
                                           {"exe", false, UpdateFileKind::Related_Program},
                                           {"", false, UpdateFileKind::None}})
        EXPECT_EQ(update_file_kind(c.name, c.folder), c.kind) << c.name;
    // listing_name lowercases the whole name, and listing_kind gives the lowercased text after the
    // dot.
    EXPECT_EQ(listing_name("DATA.MDB"), "data.mdb");
    EXPECT_EQ(listing_kind("a.FvF"), "fvf");

    // The three version numbers are joined with underscores into one notes file name.
    EXPECT_EQ(version_notes_path(3, 1, 12), "/News/3_1_12.txt");
    EXPECT_EQ(user_information_path("01234"), "/User/01234.txt");
    // The flag chooses the "olddata" prefix over "data"; the code comes after the prefix.
    EXPECT_EQ(support_upload_path(false, "01234"), "/Upload/data01234.mdb");
    EXPECT_EQ(support_upload_path(true, "01234"), "/Upload/olddata01234.mdb");
    EXPECT_EQ(support_download_path(true, "01234"), "/Download/olddata01234.mdb");
    EXPECT_EQ(update_temp_file("/p/Temp", "Slip.FVF"), "/p/Temp/Slip.FVF");
    // The destination follows the kind: form files go under Folivra/Format, databases under
    // DataBase, and related programs into the root. A trailing slash on the root is not doubled,
    // and the main program gets an empty path.
    EXPECT_EQ(update_final_file("/p", "Slip.FVF"), "/p/Folivra/Format/Slip.FVF");
    EXPECT_EQ(update_final_file("/p/", "Zip.MDB"), "/p/DataBase/Zip.MDB");
    EXPECT_EQ(update_final_file("/p", "Tool.exe"), "/p/Tool.exe");
    EXPECT_EQ(update_final_file("/p", "orvane.exe"), "");
    // The postal archive name is lowercase whatever case the server used.
    EXPECT_EQ(postal_archive_file("/"), "/ken_all.lzh");
}

// ftp_error_text maps several error numbers onto one of three shared texts, and every other number
// maps to an empty text.
TEST(FtpErrorReport, NumbersAreGroupedIntoTheirTexts) {
    namespace e = platform::net::ftp_error;
    const std::string cannot = "サーバに接続できません", denied = "サーバに接続する権限がありません",
                      failed = "ダウンロードに失敗しました";
    for (auto [number, text] : std::vector<std::pair<long, std::string>>{{e::Host_Not_Found, cannot},
                                                                         {e::No_Address, cannot},
                                                                         {e::Login_Refused, denied},
                                                                         {e::Connection_Aborted, failed},
                                                                         {e::Not_Connected, failed},
                                                                         {e::Timed_Out, failed},
                                                                         {e::Host_Unreachable, failed},
                                                                         {e::Refused, ""},
                                                                         {e::Remote_Refused, ""},
                                                                         {0, ""}})
        EXPECT_EQ(ftp_error_text(number), text) << number;
    // With a group text the message is "[number]", the text, CRLF and the detail. With none it is
    // "[number]" and the detail. Number 0 gives an empty message.
    EXPECT_EQ(ftp_error_message(11101, "login"), "[11101]" + denied + "\r\nlogin");
    EXPECT_EQ(ftp_error_message(12550, "no file"), "[12550]no file");
    EXPECT_EQ(ftp_error_message(0, "anything"), "");
}

// Gives a file a known time, lists it through a local FTP peer, and checks that the date parsed
// from that listing moves back a year only when the program clock lies before it.
TEST(UpdateServerListing, ARealListingIsJudgedUnderTheProgramClock) {
    testsupport::TempDir dir{"online-listing"};
    const fs::path root = dir / "root";
    fs::create_directories(root / "News");
    std::ofstream(root / "ORVANE.EXE") << "x";
    std::tm utc{};
    // tm_mon is zero based, so 5 is June: 15 June 2027, 09:30 UTC.
    utc.tm_year = 2027 - 1900, utc.tm_mon = 5, utc.tm_mday = 15, utc.tm_hour = 9, utc.tm_min = 30;
    // timegm reads the fields as UTC, so the instant is the same on any machine.
    const std::time_t when = timegm(&utc);
    const utimbuf times{when, when};
    // utime sets both the access time and the modification time to that instant.
    ASSERT_EQ(::utime((root / "ORVANE.EXE").c_str(), &times), 0);
    // Converts back to local fields, adding 1900 to the year and 1 to the zero-based month.
    const auto local_time = [](std::time_t t) {
        std::tm local{};
        localtime_r(&t, &local);
        return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec};
    };
    // stamp is the local form of the file time, and the parsed listing date is expected to equal
    // it.
    const DateTime stamp = local_time(when);

    // The peer gets the temporary folder and the root to serve, and its output goes to peer.log.
    testsupport::BackgroundProcess peer(
        testsupport::python_command(fs::path(ORVANE_SOURCE_DIR) / "platform/net/tests/ftp_peer.py",
                                    {dir.path().string(), root.string()}),
        dir / "peer.log");
    // Waits until the peer has written its port file or has ended. The next line then shows the
    // log if no port appeared.
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(dir / "port") || peer.ended(); }));
    ASSERT_TRUE(fs::exists(dir / "port")) << testsupport::read_file(dir / "peer.log");
    // Clearing ftp_proxy makes the client reach the local peer directly.
    testsupport::ScopedEnv no_proxy{"ftp_proxy", std::nullopt};

    platform::net::FtpClient ftp;
    ftp.set_mode(0);
    // The port is the number text the peer wrote to the port file.
    ftp.connect("127.0.0.1", "update", "secret", "", std::stol(testsupport::read_file(dir / "port")));
    ftp.change_folder("/");
    // The listing is kept after quitting, so the clock checks below need no connection.
    const std::vector<platform::net::FtpEntry> entries = ftp.listing();
    ftp.quit();

    // Takes the first main-program entry and parses its date relative to the given now. With no
    // such entry it gives no date.
    const auto date_of = [&](const DateTime& now) -> std::optional<DateTime> {
        for (const auto& entry : entries)
            if (update_file_kind(entry.name, entry.folder) == UpdateFileKind::Main_Program)
                return listing_date(entry.date_text, now);
        return std::nullopt;
    };
    // With the clock one minute before the file time, the file's date lies after now.
    const DateTime minute_before = local_time(when - 60);
    DateTime year_before = stamp;
    // 15 June exists in every year, so lowering the year needs no day adjustment.
    year_before.year -= 1;
    // The entry one minute after "now" is dated a year earlier; at "now" it keeps its date.
    platform::clock::set_now(stamp);
    EXPECT_EQ(date_of(platform::clock::now()), stamp);
    platform::clock::set_now(minute_before);
    EXPECT_EQ(date_of(platform::clock::now()), year_before);
    // Clears the fixed time set above.
    platform::clock::set_now(std::nullopt);
    // A listing date equal to the local stamp does not count as newer.
    EXPECT_FALSE(is_newer(*date_of(stamp), stamp));
}

}  // namespace
