// What the shop reads about a failure: Japanese by the failure's kind, with
// the library's English words, the file and the statement in the log only.
// The failures are real: real database files, another process's lock, a
// transfer to a port on loopback where nothing listens.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include <QRegularExpression>
#include <QString>

#include "app/core/messages/error_description.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/log/log.h"
#include "platform/net/download.h"
#include "platform/net/ftp.h"
#include "platform/net/http.h"
#include "testsupport/database_lock.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;
namespace db = platform::db;
namespace net = platform::net;
namespace pf = platform::forms;
namespace fs = std::filesystem;

// A loopback port held bound but not listening: a connection is refused.
class Closed_Port {
public:
    Closed_Port() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~Closed_Port() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Text a clerk reads: Japanese, with no word of a library's English in it.
bool reads_japanese(const std::string& text) {
    const QString q = QString::fromStdString(text);
    return q.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"))) &&
           !q.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}")));
}

class Error_Description_Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }
    void SetUp() override { ASSERT_TRUE(platform::log::open(dir / "Orvane.log")); }
    void TearDown() override { platform::log::close(); }
    std::string log() const { return testsupport::read_file(dir / "Orvane.log"); }

    // The description of what `action` throws, which must throw.
    template <typename Action>
    std::string description_of(Action action) {
        try {
            action();
        } catch (const std::exception& e) {
            last_what = e.what();
            return Error_Description(e, "test");
        }
        ADD_FAILURE() << "nothing was thrown";
        return {};
    }

    testsupport::TempDir dir;
    std::string last_what;
};

// Every kind of every table has a Japanese text of its own kind.
TEST_F(Error_Description_Test, EveryKindReadsJapanese) {
    using K = db::DbErrorKind;
    for (K k : {K::Other, K::Busy, K::ReadOnly, K::Full, K::NotADatabase, K::Corrupt, K::CannotOpen, K::Io,
                K::Constraint, K::NoMemory})
        EXPECT_TRUE(reads_japanese(Db_Error_Description(k))) << static_cast<int>(k);
    using N = net::NetFailure;
    for (N n : {N::Address, N::Connect, N::Tls, N::Timeout, N::Transfer, N::Too_Large})
        EXPECT_TRUE(reads_japanese(Net_Error_Description(n))) << static_cast<int>(n);
    using D = net::DownloadFailure;
    for (D d : {D::Address, D::Connect, D::Tls, D::Timeout, D::Transfer, D::Refused, D::Local_File, D::Cancelled})
        EXPECT_TRUE(reads_japanese(Download_Error_Description(d))) << static_cast<int>(d);
    for (long n : {11001L, 11004L, 11101L, 10053L, 10057L, 10060L, 10061L, 10065L, 12550L, 12075L, 12035L, 32001L,
                   32002L, 32003L, 99999L})
        EXPECT_TRUE(reads_japanese(Numbered_Error_Description(n))) << n;
    EXPECT_EQ(Db_Error_Description(K::Busy), "他の端末がデータを使用中です。");
}

// Real failures of the platform libraries: the screen text is Japanese, the
// English words and the path are in the log.
TEST_F(Error_Description_Test, LibraryFailuresAreJapaneseAndTheDetailIsLogged) {
    const fs::path empty = dir / "DATA.mdb";
    testsupport::write_file(empty, "");
    const fs::path text = dir / "OldDATA.mdb";
    testsupport::write_file(text, "<html>not a database</html>\n");
    const fs::path locked = dir / "JFTD.mdb";
    db::Database(locked, db::OpenMode::Create).execute("CREATE TABLE T (X)");

    struct Case {
        const char* what;
        std::function<void()> action;
        std::string shown;
    };
    const Case cases[] = {
        {"a text file as database", [&] { db::Database d(text); },
         "データベースのファイルではありません。（OldDATA.mdb）"},
        {"a missing file", [&] { db::Database d(dir / "Zip.mdb"); }, "データベースのファイルを開けません。（Zip.mdb）"},
        {"a write to a read-only file",
         [&] { db::Database(locked, db::OpenMode::ReadOnly).execute("INSERT INTO T VALUES (1)"); },
         "データベースに書き込めません。読み取り専用です。（JFTD.mdb）"},
        {"compaction of a file open elsewhere",
         [&] {
             db::Database open(locked);
             db::Database::compact(locked);
         },
         "他の端末がデータを使用中です。（JFTD.mdb）"},
        {"nobody listens on the port",
         [&] {
             const Closed_Port port;
             ASSERT_NE(port.port(), 0);
             net::HttpRequest request;
             request.url = "http://127.0.0.1:" + std::to_string(port.port()) + "/";
             net::http_post(request);
         },
         "接続先に接続できません。"},
        {"an FTP host that does not resolve",
         [] {
             throw net::FtpError(net::ftp_error::Host_Not_Found, "connect: Could not resolve host: example.invalid");
         },
         "接続先が見つかりません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = description_of(c.action);
        EXPECT_EQ(shown, c.shown);
        EXPECT_NE(log().find(last_what), std::string::npos) << "the English detail is logged: " << last_what;
    }
    EXPECT_NE(log().find(locked.string()), std::string::npos) << "the path is logged";
}

// SQLite out of the memory the process may have (here its address-space
// limit): told so, not as a failure of the database.
TEST_F(Error_Description_Test, SQLiteOutOfMemoryIsToldSo) {
    const fs::path file = dir / "DATA.mdb";
    db::Database(file, db::OpenMode::Create).execute("CREATE TABLE T (X)");
    const std::optional<std::string> shown = testsupport::forked_findings(dir / "shown", [&] {
        db::Database d(file);
        testsupport::limit_memory_to_current_plus(16 << 20);
        return description_of([&] { d.scalar("SELECT length(randomblob(100000000))"); });
    });
    EXPECT_EQ(shown.value_or("ended without a word"), "メモリが足りません。（DATA.mdb）");
}

// The program's own messages keep their text.
TEST_F(Error_Description_Test, TheProgramsOwnTextsStay) {
    EXPECT_EQ(description_of([] { throw std::runtime_error("伝票番号が上限に達しました。"); }),
              "伝票番号が上限に達しました。");
}

// A save that meets another program's lock: told in Japanese (the message
// box), true; any other failure is left to the caller.
TEST_F(Error_Description_Test, ABusyDatabaseIsToldAndOtherFailuresAreNot) {
    const fs::path file = dir / "DATA.mdb";
    db::Database(file, db::OpenMode::Create).execute("CREATE TABLE T (X)");
    db::Database mine(file);
    {
        testsupport::HeldDatabaseLock other_clerk(file);
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        bool told = false;
        try {
            db::Transaction tx = mine.begin(db::TxMode::Immediate);
            mine.execute("INSERT INTO T VALUES (1)");
            tx.commit();
        } catch (...) {
            told = Data_Busy_Told("B_Slip_Main_Update");
        }
        EXPECT_TRUE(told);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].kind, pf::DialogKind::MessageBox);
        EXPECT_EQ(script.shown()[0].text.rfind("他の端末がデータを使用中です。", 0), 0u) << script.shown()[0].text;
        EXPECT_TRUE(reads_japanese(script.shown()[0].text)) << script.shown()[0].text;
    }
    EXPECT_NE(log().find("B_Slip_Main_Update"), std::string::npos);
    EXPECT_NE(log().find("database is locked"), std::string::npos);

    pf::DialogScript script;
    bool told = true;
    try {
        mine.execute("INSERT INTO NOPE VALUES (1)");
    } catch (...) {
        told = Data_Busy_Told("somewhere");
    }
    EXPECT_FALSE(told);
    EXPECT_TRUE(script.shown().empty());
    EXPECT_FALSE(Data_Busy_Told("outside a catch block"));
}

}  // namespace
