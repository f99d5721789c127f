// Downloads from real servers on loopback: an HTTP and an HTTPS server
// (Python's http.server) that send bodies whole, in small pieces, without
// a length, cut short or not at all, a pyftpdlib server with and without a
// user, and local files. A download either brings the whole content or
// leaves the target file as it was.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

#include "platform/net/download.h"
#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"
#include "testsupport/tls_certificate.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::net;
using testsupport::BackgroundProcess;

constexpr const char* Host = "data.test";

// Every byte value many times over, CR and LF alone and together: more
// than one read of any size, and nothing a text transfer would leave alone.
std::string every_byte() {
    std::string bytes;
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes + "\r\n\n\r\0";
}

class Download : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root);
        testsupport::write_file(root / "data.bin", content);
        testsupport::write_file(root / "短い.txt", "abc");
    }
    // The HTTP servers end by themselves once told to; the FTP server is
    // stopped with the test.
    void TearDown() override {
        for (const auto& file : stop_files) testsupport::write_file(file, "");
        for (auto* peer : {&http, &https})
            if (*peer) {
                EXPECT_EQ((*peer)->wait_exit(), 0);
            }
    }

    int start(std::optional<BackgroundProcess>& peer, const fs::path& script, const std::vector<std::string>& args,
              const std::string& name) {
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        std::vector<std::string> all{folder.string()};
        all.insert(all.end(), args.begin(), args.end());
        peer.emplace(testsupport::python_command(script, all), folder / "peer.log");
        EXPECT_TRUE(testsupport::wait_for([&] { return fs::exists(folder / "port") || peer->ended(); }));
        EXPECT_TRUE(fs::exists(folder / "port")) << testsupport::read_file(folder / "peer.log");
        return std::stoi(testsupport::read_file(folder / "port"));
    }
    void start_http() {
        http_port = start(http, fs::path(ORVANE_TEST_DATA) / "download_peer.py", {root.string()}, "http");
        stop_files.push_back(dir / "http" / "stop");
    }
    void start_https() {
        cert = testsupport::make_self_signed_certificate(dir.path(), Host);
        https_port = start(https, fs::path(ORVANE_TEST_DATA) / "download_peer.py",
                           {root.string(), cert.certificate.string(), cert.key.string()}, "https");
        stop_files.push_back(dir / "https" / "stop");
    }
    void start_ftp() {
        ftp_port = start(ftp, fs::path(ORVANE_TEST_DATA) / "ftp_peer.py", {root.string(), "--anonymous"}, "ftp");
    }

    std::string http_url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(http_port) + path;
    }

    // The failure of a download, or nothing when it succeeded.
    std::optional<DownloadFailure> failure_of(const DownloadRequest& request, const fs::path& target) {
        try {
            download_to_file(request, target);
        } catch (const DownloadError& e) {
            return e.failure();
        }
        return std::nullopt;
    }
    std::optional<DownloadFailure> failure_of(const std::string& url, const fs::path& target) {
        DownloadRequest request;
        request.url = url;
        return failure_of(request, target);
    }

    testsupport::ScopedEnv no_proxy{"http_proxy", std::nullopt};
    testsupport::ScopedEnv no_proxy_s{"https_proxy", std::nullopt};
    testsupport::ScopedEnv no_proxy_upper{"HTTPS_PROXY", std::nullopt};
    testsupport::ScopedEnv no_proxy_ftp{"ftp_proxy", std::nullopt};
    testsupport::ScopedEnv no_all_proxy{"ALL_PROXY", std::nullopt};
    testsupport::TempDir dir{"net-download"};
    fs::path root = dir / "root";
    const std::string content = every_byte();
    std::vector<fs::path> stop_files;
    std::optional<BackgroundProcess> http, https, ftp;
    int http_port = 0, https_port = 0, ftp_port = 0;
    testsupport::TlsCertificate cert;
};

TEST_F(Download, EveryWayAServerSendsTheWholeBodyArrivesWhole) {
    start_http();
    start_ftp();
    const std::string ftp_base = "ftp://127.0.0.1:" + std::to_string(ftp_port);
    const struct {
        std::string url;
        std::string expected;
    } cases[] = {
        {http_url("/file/data.bin"), content},
        // Pieces far shorter than any read: the first short read is no end.
        {http_url("/trickle/data.bin"), content},
        {http_url("/nolength/data.bin"), content},
        {http_url("/redirect/data.bin"), content},
        {http_url("/file/%E7%9F%AD%E3%81%84.txt"), "abc"},
        {"ftp://update:secret@127.0.0.1:" + std::to_string(ftp_port) + "/data.bin", content},
        {ftp_base + "/data.bin", content},  // anonymous
        {"file://" + (root / "data.bin").string(), content},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const fs::path target = dir / ("got-" + std::to_string(n++));
        EXPECT_EQ(failure_of(c.url, target), std::nullopt);
        EXPECT_EQ(testsupport::read_file(target), c.expected);
        EXPECT_FALSE(fs::exists(fs::path(target.string() + ".part")));
    }
}

TEST_F(Download, AFailedDownloadLeavesTheTargetAsItWasAndSaysWhy) {
    start_http();
    start_ftp();
    const std::string ftp_base = "127.0.0.1:" + std::to_string(ftp_port);
    // A port nothing listens on.
    const int closed_port = [] {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        return static_cast<int>(ntohs(address.sin_port));
    }();
    const struct {
        std::string url;
        DownloadFailure failure;
    } cases[] = {
        // The error page of a 404 is no content.
        {http_url("/file/none.bin"), DownloadFailure::Refused},
        {http_url("/unknown"), DownloadFailure::Refused},
        // Half of the announced length, then the connection closed.
        {http_url("/cut/data.bin"), DownloadFailure::Transfer},
        {"ftp://" + ftp_base + "/none.bin", DownloadFailure::Refused},
        {"ftp://update:wrong@" + ftp_base + "/data.bin", DownloadFailure::Refused},
        {"file://" + (root / "none.bin").string(), DownloadFailure::Refused},
        {"http://127.0.0.1:" + std::to_string(closed_port) + "/file/data.bin", DownloadFailure::Connect},
        {"127.0.0.1/file/data.bin", DownloadFailure::Address},
        {"gopher://127.0.0.1/data.bin", DownloadFailure::Address},
        {"", DownloadFailure::Address},
    };
    const fs::path target = dir / "kept.bin";
    testsupport::write_file(target, "earlier");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(failure_of(c.url, target), c.failure);
        EXPECT_EQ(testsupport::read_file(target), "earlier");
        EXPECT_FALSE(fs::exists(dir / "kept.bin.part"));
    }
    // A target whose folder does not exist.
    EXPECT_EQ(failure_of(http_url("/file/data.bin"), dir / "none" / "x.bin"), DownloadFailure::Local_File);
}

TEST_F(Download, AServerThatFallsSilentIsGivenUp) {
    start_http();
    DownloadRequest request;
    request.url = http_url("/silent/data.bin");
    request.silence_timeout = std::chrono::seconds(1);
    EXPECT_EQ(failure_of(request, dir / "silent.bin"), DownloadFailure::Timeout);
    EXPECT_FALSE(fs::exists(dir / "silent.bin"));
}

// The progress hook hears every piece (the announced length, or 0 without
// one) and can stop the transfer; header lines and a user given apart from
// the URL go with the request.
TEST_F(Download, TheCallerFollowsAndStopsATransferAndAddsToTheRequest) {
    start_http();
    start_ftp();
    for (const char* kind : {"trickle", "nolength"}) {
        SCOPED_TRACE(kind);
        std::uint64_t last_total = 1, last_received = 0;
        int calls = 0;
        DownloadRequest request;
        request.url = http_url(std::string("/") + kind + "/data.bin");
        request.progress = [&](std::uint64_t total, std::uint64_t received) {
            last_total = total;
            last_received = received;
            ++calls;
            return true;
        };
        EXPECT_EQ(failure_of(request, dir / "followed.bin"), std::nullopt);
        EXPECT_GT(calls, 1);
        EXPECT_EQ(last_received, content.size());
        EXPECT_EQ(last_total, std::string(kind) == "trickle" ? content.size() : 0u);
    }

    DownloadRequest stopped;
    stopped.url = http_url("/trickle/data.bin");
    std::uint64_t received_when_stopped = 0;
    stopped.progress = [&](std::uint64_t, std::uint64_t received) {
        received_when_stopped = received;
        return received == 0;
    };
    testsupport::write_file(dir / "stopped.bin", "earlier");
    EXPECT_EQ(failure_of(stopped, dir / "stopped.bin"), DownloadFailure::Cancelled);
    EXPECT_LT(received_when_stopped, content.size());
    EXPECT_EQ(testsupport::read_file(dir / "stopped.bin"), "earlier");
    EXPECT_FALSE(fs::exists(dir / "stopped.bin.part"));

    DownloadRequest accept;
    accept.url = http_url("/file/data.bin");
    accept.headers = {"Accept: application/x-test, */*"};
    EXPECT_EQ(failure_of(accept, dir / "accept.bin"), std::nullopt);
    EXPECT_EQ(testsupport::read_file(dir / "http" / "accept-3"), "application/x-test, */*");

    const std::string ftp_url = "ftp://127.0.0.1:" + std::to_string(ftp_port) + "/data.bin";
    DownloadRequest user;
    user.url = ftp_url;
    user.user = "update";
    user.password = "wrong";
    EXPECT_EQ(failure_of(user, dir / "user.bin"), DownloadFailure::Refused);
    user.password = "secret";
    EXPECT_EQ(failure_of(user, dir / "user.bin"), std::nullopt);
    EXPECT_EQ(testsupport::read_file(dir / "user.bin"), content);
}

TEST_F(Download, HttpsVerifiesTheServersCertificate) {
    start_https();
    DownloadRequest request;
    request.url = "https://" + std::string(Host) + ":" + std::to_string(https_port) + "/trickle/data.bin";
    request.resolve = {std::string(Host) + ":" + std::to_string(https_port) + ":127.0.0.1"};
    request.ca_file = cert.certificate.string();
    EXPECT_EQ(failure_of(request, dir / "secure.bin"), std::nullopt);
    EXPECT_EQ(testsupport::read_file(dir / "secure.bin"), content);

    // The same server without trusting its certificate.
    request.ca_file.clear();
    EXPECT_EQ(failure_of(request, dir / "untrusted.bin"), DownloadFailure::Tls);
    EXPECT_FALSE(fs::exists(dir / "untrusted.bin"));
}

}  // namespace
