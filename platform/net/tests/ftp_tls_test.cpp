// FTP over TLS against pyftpdlib on loopback: files byte for byte over a
// verified connection, and a connection refused, before the user name goes
// out, when the server offers no TLS or shows a certificate nobody vouches
// for.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/net/ftp.h"
#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"
#include "testsupport/tls_certificate.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::net;

// Each test gets a fresh temporary folder and a self-signed certificate for "localhost". Members
// are built in declaration order, so dir exists before root, commands and certificate use its
// path.
class FtpTls : public ::testing::Test {
protected:
    // The server serves root, so the folder the uploads go into must exist before start() runs.
    void SetUp() override { fs::create_directories(root / "Upload"); }

    // Launches ftp_peer.py with the folder, the served root and the command log, then the extra
    // options. It reads the port from the file the server writes. A failed ASSERT only leaves this
    // helper, not the calling test.
    void start(const std::vector<std::string>& options) {
        std::vector<std::string> args{dir.path().string(), root.string(), "--commands", commands.string()};
        args.insert(args.end(), options.begin(), options.end());
        peer.emplace(testsupport::python_command(fs::path(ORVANE_TEST_DATA) / "ftp_peer.py", args), dir / "peer.log");
        // Also stops waiting when the process has ended, so a server that failed to start does not
        // use up the whole wait.
        ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(dir / "port") || peer->ended(); }));
        ASSERT_TRUE(fs::exists(dir / "port")) << testsupport::read_file(dir / "peer.log");
        port = std::stol(testsupport::read_file(dir / "port"));
    }

    std::vector<std::string> tls_server() const {
        return {"--tls", certificate.certificate.string(), certificate.key.string()};
    }

    // The client must have TLS and trusts only the given certificate file. The host, user and
    // password are the same for every test.
    void connect_with(const testsupport::TlsCertificate& trusted) {
        client.set_tls(FtpClient::Tls::Required);
        client.set_ca_file(trusted.certificate.string());
        client.connect("localhost", "update", "secret", "", port);
    }

    // The commands the server received, once it has ended (its file whole).
    std::string received_commands() {
        peer.reset();
        // A server that never wrote the log yields an empty string, so any find("USER") on it
        // gives npos.
        return fs::exists(commands) ? testsupport::read_file(commands) : std::string();
    }

    // Each proxy variable stays unset for the fixture's lifetime, so the client goes straight to
    // loopback.
    testsupport::ScopedEnv no_proxy{"ftp_proxy", std::nullopt};
    testsupport::ScopedEnv no_all_proxy{"ALL_PROXY", std::nullopt};
    testsupport::TempDir dir{"net-ftps"};
    fs::path root = dir / "root";
    fs::path commands = dir / "commands.log";
    testsupport::TlsCertificate certificate = testsupport::make_self_signed_certificate(dir.path(), "localhost");
    std::optional<testsupport::BackgroundProcess> peer;
    long port = 0;
    FtpClient client;
};

TEST_F(FtpTls, FilesTravelByteForByteOverAVerifiedConnection) {
    std::string bytes;
    // 70000 bytes, more than 64 KiB, built as i*7 mod 256. Since 7 and 256 share no factor, every
    // byte value appears: for example i=37 gives 259 mod 256 = 3.
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
    testsupport::write_file(dir / "DATA.mdb", bytes);
    start(tls_server());
    connect_with(certificate);
    client.put("/Upload/data12345.mdb", dir / "DATA.mdb");
    EXPECT_EQ(testsupport::read_file(root / "Upload" / "data12345.mdb"), bytes);
    client.get("/Upload/data12345.mdb", dir / "back.mdb");
    EXPECT_EQ(testsupport::read_file(dir / "back.mdb"), bytes);
    client.change_folder("/Upload");
    // After the put, /Upload holds exactly the one uploaded file.
    ASSERT_EQ(client.listing().size(), 1u);
    client.quit();
    const std::string seen = received_commands();
    // Everything before the first USER must be exactly these two lines.
    EXPECT_EQ(seen.substr(0, seen.find("USER")), "connect\nAUTH\n") << "TLS before the user name";
    EXPECT_NE(seen.find("PROT"), std::string::npos) << "data connections protected";
}

TEST_F(FtpTls, NoVerifiedTlsMeansNoLogin) {
    const testsupport::TlsCertificate stranger =
        testsupport::make_self_signed_certificate(dir.path(), "localhost", "stranger");
    const testsupport::TlsCertificate other_name =
        testsupport::make_self_signed_certificate(dir.path(), "ftp.example.jp", "other-name");
    struct Case {
        const char* what;
        std::vector<std::string> server;
        const testsupport::TlsCertificate* trusted;
    };
    // Three ways to fail. First, the server runs without --tls. Second, the client trusts a
    // stranger's certificate. Third, the client trusts the certificate, but it names
    // ftp.example.jp while the client connects to localhost.
    const Case cases[] = {
        {"the server offers no TLS", {"--no-mlsd"}, &certificate},
        {"a certificate nobody vouches for", tls_server(), &stranger},
        {"a certificate for another name",
         {"--tls", other_name.certificate.string(), other_name.key.string()},
         &other_name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing last round's files makes start() wait for the new server's port, and makes the
        // command check see only this round.
        fs::remove(dir / "port");
        fs::remove(commands);
        start(c.server);
        try {
            connect_with(*c.trusted);
            ADD_FAILURE() << "connected";
        } catch (const FtpError& e) {
            EXPECT_EQ(e.number(), ftp_error::Secure_Channel) << e.what();
        }
        // A refused TLS step must leave the client closed, not half connected.
        EXPECT_EQ(client.state(), FtpClient::State::Closed);
        // received_commands() also ends the server, so the next round's start() can emplace a
        // fresh one.
        EXPECT_EQ(received_commands().find("USER"), std::string::npos);
    }
}

}  // namespace
