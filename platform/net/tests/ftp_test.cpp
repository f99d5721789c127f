// The FTP client against real FTP servers on loopback (pyftpdlib, and
// vsftpd serving anonymous users), and against peers that stay silent or
// hang up: files byte for byte both ways, both listing forms, and the number
// each failure carries.
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/clock/clock.h"
#include "platform/lock/held_file.h"
#include "platform/net/ftp.h"
#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::net;
using testsupport::BackgroundProcess;

// A server the client is run against: an account that may read and write,
// and a login the server refuses.
struct Server {
    std::string name;
    std::vector<std::string> options;  // of ftp_peer.py, after the served folder
    std::string user, password;
    std::string refused_user, refused_password;
    bool mlsd;  // whether it answers MLSD; LIST otherwise
};
void PrintTo(const Server& server, std::ostream* out) { *out << server.name; }

const Server Pyftpdlib{"pyftpdlib", {}, "update", "secret", "update", "wrong", true};
const Server Pyftpdlib_List{"pyftpdlib_without_MLSD", {"--no-mlsd"}, "update", "secret", "update", "wrong", false};
// Anonymous only: any other user is refused, whatever the password.
const Server Vsftpd{"vsftpd", {"--vsftpd"}, "anonymous", "guest@", "update", "secret", false};

class FtpPeer : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root / "News"); }

    // A peer of ftp_peer.py: a server of `root`, or a raw peer (--silent ...).
    void start(const std::vector<std::string>& options = {}) {
        fs::remove(dir / "port");
        std::vector<std::string> args{dir.path().string()};
        const bool raw =
            !options.empty() && (options[0] == "--silent" || options[0] == "--rude" || options[0] == "--trickle");
        if (!raw) args.push_back(root.string());
        args.insert(args.end(), options.begin(), options.end());
        peer.emplace(testsupport::python_command(fs::path(ORVANE_TEST_DATA) / "ftp_peer.py", args), dir / "peer.log");
        ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(dir / "port") || peer->ended(); }));
        ASSERT_TRUE(fs::exists(dir / "port")) << testsupport::read_file(dir / "peer.log");
        port = std::stol(testsupport::read_file(dir / "port"));
    }
    void serve(const Server& server) { start(server.options); }

    void connect(const Server& server) { client.connect("127.0.0.1", server.user, server.password, "", port); }
    void connect() { connect(Pyftpdlib); }

    long number_of(const std::function<void()>& call) {
        try {
            call();
        } catch (const FtpError& e) {
            return e.number();
        }
        ADD_FAILURE() << "the call succeeded";
        return 0;
    }

    void write(const fs::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }

    static std::string every_byte() {
        std::string bytes;
        for (int round = 0; round < 300; ++round)
            for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
        return bytes + "\r\n\n\r";
    }

    testsupport::ScopedEnv no_proxy{"ftp_proxy", std::nullopt};
    testsupport::ScopedEnv no_all_proxy{"ALL_PROXY", std::nullopt};
    testsupport::TempDir dir{"net-ftp"};
    fs::path root = dir / "root";
    std::optional<BackgroundProcess> peer;
    long port = 0;
    FtpClient client;
};

// The tests every real server must pass.
class Ftp : public FtpPeer, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override {
        if (GetParam().name == Vsftpd.name && ::geteuid() != 0)
            GTEST_SKIP() << "vsftpd shuts anonymous users into the served folder only when started by root";
        FtpPeer::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Servers, Ftp, ::testing::Values(Pyftpdlib, Vsftpd),
                         [](const auto& info) { return info.param.name; });

TEST_P(Ftp, GetAndPutAreByteExactAndAFailedGetLeavesTheLocalFileAlone) {
    const std::string bytes = every_byte();
    write(root / "Orvane.exe", bytes);
    serve(GetParam());
    connect(GetParam());
    EXPECT_EQ(client.state(), FtpClient::State::Ready);
    client.set_mode(1);
    client.get("/Orvane.exe", dir / "got.exe");
    EXPECT_EQ(testsupport::read_file(dir / "got.exe"), bytes);
    // The size told before a get, so that a caller can count the room it takes.
    EXPECT_EQ(client.size("/Orvane.exe"), std::optional<std::uint64_t>(bytes.size()));
    EXPECT_EQ(number_of([&] { client.size("/News/none.txt"); }), ftp_error::Remote_Refused);

    write(dir / "send.mdb", bytes);
    client.put("/News/送信 data.mdb", dir / "send.mdb");
    EXPECT_EQ(testsupport::read_file(root / "News" / "送信 data.mdb"), bytes);

    // A file the server does not have: the earlier download stays as it was.
    EXPECT_EQ(number_of([&] { client.get("/News/none.txt", dir / "got.exe"); }), ftp_error::Remote_Refused);
    EXPECT_EQ(testsupport::read_file(dir / "got.exe"), bytes);
    EXPECT_FALSE(fs::exists(dir / "got.exe.part"));
    // The connection is still usable after a refused file.
    client.get("News/送信 data.mdb", dir / "again.mdb");
    EXPECT_EQ(testsupport::read_file(dir / "again.mdb"), bytes);
    // A download of the same file under way in another program (its .part
    // held): this one fails and leaves that download's file alone.
    write(dir / "held.exe.part", "half of another download");
    {
        platform::lock::FileHold elsewhere(dir / "held.exe.part");
        EXPECT_EQ(number_of([&] { client.get("/Orvane.exe", dir / "held.exe"); }), ftp_error::Local_File);
    }
    EXPECT_EQ(testsupport::read_file(dir / "held.exe.part"), "half of another download");
    EXPECT_FALSE(fs::exists(dir / "held.exe"));

    client.quit();
    EXPECT_EQ(client.state(), FtpClient::State::Closed);
}

// A server that keeps only part of an upload and still calls it complete:
// the put fails, so the caller never takes a cut-off file on the server for
// a sent one. A text-mode put is not measured (its line ends may change).
TEST_F(FtpPeer, AnUploadTheServerKeepsOnlyInPartFails) {
    const std::string bytes = every_byte();
    write(dir / "send.mdb", bytes);
    start({"--keep", "data.mdb=4096", "--keep", "user.txt=10"});
    connect();
    client.set_mode(1);
    EXPECT_EQ(number_of([&] { client.put("/News/data.mdb", dir / "send.mdb"); }), ftp_error::Connection_Aborted);
    EXPECT_EQ(fs::file_size(root / "News" / "data.mdb"), 4096u);
    connect();
    client.put("/News/whole.mdb", dir / "send.mdb");
    EXPECT_EQ(testsupport::read_file(root / "News" / "whole.mdb"), bytes);
    client.set_mode(0);
    write(dir / "user.txt", "line one\nline two\n");
    EXPECT_NO_THROW(client.put("/News/user.txt", dir / "user.txt"));
}

TEST_F(FtpPeer, ListingsGiveNamesSizesKindsAndLocalDates) {
    write(root / "ORVANE.EXE", "12345");
    write(root / "ken_all.lzh", "");
    const std::time_t when = std::time(nullptr) - 3600;  // recent: LIST shows the time, not the year
    const utimbuf times{when, when};
    ASSERT_EQ(::utime((root / "ORVANE.EXE").c_str(), &times), 0);
    std::tm local{}, utc{};
    localtime_r(&when, &local);
    gmtime_r(&when, &utc);
    const auto text = [](const std::tm& t, bool seconds) {
        return platform::clock::format(
            {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, seconds ? t.tm_sec : 0});
    };

    for (const Server& server : {Pyftpdlib, Pyftpdlib_List, Vsftpd}) {
        SCOPED_TRACE(server.name);
        if (server.name == Vsftpd.name && ::geteuid() != 0) continue;  // see Ftp::SetUp
        const bool mlsd = server.mlsd;
        serve(server);
        connect(server);
        client.set_mode(0);
        client.change_folder("/");
        std::vector<FtpEntry> entries = client.listing();
        std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].name, "News");
        EXPECT_TRUE(entries[0].folder);
        EXPECT_EQ(entries[1].name, "ORVANE.EXE");
        EXPECT_EQ(entries[1].size, 5u);
        EXPECT_FALSE(entries[1].folder);
        // MLSD gives UTC to the second, turned local; both servers' LIST writes UTC to the minute
        // without a year, which the client takes from the clock: in the hour after New Year that
        // guess is a year late (the listing rules mend it), so LIST is compared without the year.
        if (mlsd) {
            EXPECT_EQ(entries[1].date_text, text(local, true));
        } else {
            EXPECT_EQ(entries[1].date_text.substr(5), text(utc, false).substr(5));
        }
        EXPECT_EQ(entries[2].name, "ken_all.lzh");
        EXPECT_EQ(entries[2].size, 0u);
        client.quit();
        peer.reset();
    }
}

TEST(FtpListing, LinesAreReadCheckedAndTheYearComesFromTheProgramClock) {
    platform::clock::set_now(platform::clock::DateTime{2026, 3, 1, 10, 0, 0});
    const std::vector<FtpEntry> list = parse_list(
        "total 3\r\n"
        "-rw-r--r--   1 ftp ftp  1048576 Dec 31 23:59 orvane.exe\r\n"
        "-rw-r--r--   1 ftp ftp       12 Feb 29  2024 my file.fvf\r\n"
        "drwxr-xr-x   2 ftp ftp     4096 Jan  5 08:07 News\r\n"
        "lrwxrwxrwx   1 ftp ftp        4 Jan  5 08:07 link -> News\r\n"
        "-rw-r--r--   1 ftp ftp       12 Feb 30  2024 bad-date.mdb\r\n"
        "-rw-r--r--   1 ftp ftp      1x2 Feb 10  2024 bad-size.mdb\r\n"
        "garbage\r\n");
    const std::vector<FtpEntry> expected{
        {"orvane.exe", 1048576, false, "2026-12-31 23:59:00"},
        {"my file.fvf", 12, false, "2024-02-29 00:00:00"},
        {"News", 4096, true, "2026-01-05 08:07:00"},
        {"link", 4, false, "2026-01-05 08:07:00"},
        {"bad-date.mdb", 12, false, ""},
    };
    EXPECT_EQ(list, expected);

    const std::vector<FtpEntry> mlsd = parse_mlsd(
        "type=cdir;modify=20260101000000; .\r\n"
        "type=pdir;modify=20260101000000; ..\r\n"
        "type=file;size=7;modify=20260102030405.123; Data.MDB\r\n"
        "Type=dir;Modify=20260102030405; News\r\n"
        "type=file;size=99999999999999999999999;modify=2026; x y.txt\r\n"
        "no-space-here\r\n");
    ASSERT_EQ(mlsd.size(), 3u);
    std::tm utc{};
    utc.tm_year = 126, utc.tm_mon = 0, utc.tm_mday = 2, utc.tm_hour = 3, utc.tm_min = 4, utc.tm_sec = 5;
    const std::time_t when = timegm(&utc);
    std::tm local{};
    localtime_r(&when, &local);
    const platform::clock::DateTime expected_local{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                   local.tm_hour,        local.tm_min,     local.tm_sec};
    EXPECT_EQ(mlsd[0], (FtpEntry{"Data.MDB", 7, false, platform::clock::format(expected_local)}));
    EXPECT_EQ(mlsd[1].name, "News");
    EXPECT_TRUE(mlsd[1].folder);
    EXPECT_EQ(mlsd[2], (FtpEntry{"x y.txt", 0, false, ""}));
    platform::clock::set_now(std::nullopt);
}

TEST_P(Ftp, EachFailureCarriesItsNumber) {
    const Server& server = GetParam();
    serve(server);
    // A transfer before any connection, and after quitting.
    EXPECT_EQ(number_of([&] { client.get("/a", dir / "a"); }), ftp_error::Not_Connected);
    EXPECT_EQ(number_of([&] { client.connect("127.0.0.1", server.refused_user, server.refused_password, "", port); }),
              ftp_error::Login_Refused);
    EXPECT_EQ(client.state(), FtpClient::State::Closed);
    EXPECT_EQ(number_of([&] { client.listing(); }), ftp_error::Not_Connected);
    EXPECT_EQ(number_of([&] { client.connect("", server.user, server.password, "", port); }), ftp_error::No_Address);
    EXPECT_EQ(number_of([&] { client.connect("no-such-host.invalid", server.user, server.password, "", port); }),
              ftp_error::Host_Not_Found);
    connect(server);
    EXPECT_EQ(number_of([&] { client.change_folder("/Missing"); }), ftp_error::Remote_Refused);
    EXPECT_EQ(number_of([&] { client.put("/x.txt", dir / "no-such-file"); }), ftp_error::Local_File);
    client.quit();
    EXPECT_EQ(number_of([&] { client.put("/x.txt", dir / "no-such-file"); }), ftp_error::Not_Connected);

    // A call begun after the deadline does not start, and ends the connection.
    write(root / "News" / "News.txt", "news");
    connect(server);
    client.set_deadline(std::chrono::steady_clock::now() - std::chrono::milliseconds(1));
    EXPECT_EQ(number_of([&] { client.get("/News/News.txt", dir / "News.txt"); }), ftp_error::Timed_Out);
    EXPECT_FALSE(fs::exists(dir / "News.txt"));
    EXPECT_EQ(client.state(), FtpClient::State::Closed);
    client.set_deadline(std::nullopt);

    // Nothing listens on the port any more.
    peer.reset();
    EXPECT_EQ(number_of([&] { connect(server); }), ftp_error::Refused);
}

TEST_F(FtpPeer, ASilentServerTimesOutAndAHangUpIsAnAbortedConnection) {
    start({"--silent"});
    client.set_timeout(std::chrono::milliseconds(1500));
    EXPECT_EQ(number_of([&] { connect(); }), ftp_error::Timed_Out);
    peer.reset();
    start({"--rude"});
    EXPECT_EQ(number_of([&] { connect(); }), ftp_error::Connection_Aborted);
}

TEST_F(FtpPeer, AServerThatTricklesIsCutOffAtTheCallLimitOrTheDeadline) {
    // Bytes keep coming, so only a bound on the whole call can end it.
    start({"--trickle"});
    client.set_timeout(std::chrono::seconds(200));
    client.set_call_limit(std::chrono::milliseconds(1500));
    EXPECT_EQ(number_of([&] { connect(); }), ftp_error::Timed_Out);

    client.set_call_limit(std::chrono::milliseconds::zero());
    client.set_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(1500));
    EXPECT_EQ(number_of([&] { connect(); }), ftp_error::Timed_Out);
}

TEST(FtpErrorNumber, SystemErrorsOfAFailedConnectionAreTold) {
    struct Case {
        int code, os_errno;
        long number;
    };
    for (const Case& c : std::vector<Case>{{CURLE_COULDNT_CONNECT, EHOSTUNREACH, ftp_error::Host_Unreachable},
                                           {CURLE_COULDNT_CONNECT, ENETUNREACH, ftp_error::Host_Unreachable},
                                           {CURLE_COULDNT_CONNECT, ECONNREFUSED, ftp_error::Refused},
                                           {CURLE_COULDNT_CONNECT, ETIMEDOUT, ftp_error::Timed_Out},
                                           {CURLE_OPERATION_TIMEDOUT, 0, ftp_error::Timed_Out},
                                           {CURLE_PARTIAL_FILE, 0, ftp_error::Connection_Aborted},
                                           {CURLE_RECV_ERROR, ECONNRESET, ftp_error::Connection_Aborted},
                                           {CURLE_COULDNT_RESOLVE_HOST, 0, ftp_error::Host_Not_Found}})
        EXPECT_EQ(ftp_error_number(c.code, c.os_errno), c.number) << c.code << " " << c.os_errno;
}

}  // namespace
