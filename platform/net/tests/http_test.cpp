// The POST against a real TLS server on loopback: the exact header lines
// and body that arrive, replies of any status, and every way a transfer can
// fail (an untrusted or misnamed certificate, a refused or closed
// connection, a reply too slow or too large).
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/net/http.h"
#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"
#include "testsupport/tls_certificate.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::net;
using testsupport::BackgroundProcess;

constexpr const char* Host = "relay.test";

class HttpPost : public ::testing::Test {
protected:
    void SetUp() override { cert = testsupport::make_self_signed_certificate(dir.path(), Host); }

    // Starts the server with one reply per request and waits for its port.
    void start(const std::vector<std::string>& replies) {
        std::vector<std::string> args{dir.path().string(), cert.certificate.string(), cert.key.string()};
        args.insert(args.end(), replies.begin(), replies.end());
        peer.emplace(testsupport::python_command(fs::path(ORVANE_TEST_DATA) / "https_peer.py", args), dir / "peer.log");
        ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(dir / "port") || peer->ended(); }));
        ASSERT_TRUE(fs::exists(dir / "port")) << testsupport::read_file(dir / "peer.log");
        port = std::stoi(testsupport::read_file(dir / "port"));
    }

    HttpRequest request(const std::string& host = Host) const {
        HttpRequest r;
        r.url = "https://" + host + ":" + std::to_string(port) + "/sys/xmlrpc/OrderSlipImport";
        r.resolve = {host + ":" + std::to_string(port) + ":127.0.0.1"};
        r.ca_file = cert.certificate.string();
        r.timeout = testsupport::kPatience;
        return r;
    }

    // The n-th request as the server recorded it: method, path, header lines.
    std::vector<std::string> recorded(int n) const {
        std::vector<std::string> lines;
        std::istringstream in(testsupport::read_file(dir / ("request-" + std::to_string(n) + ".txt")));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    NetFailure failure_of(const HttpRequest& r) const {
        try {
            http_post(r);
        } catch (const NetError& e) {
            return e.failure();
        }
        ADD_FAILURE() << "the post succeeded";
        return NetFailure::Transfer;
    }

    testsupport::ScopedEnv no_proxy{"https_proxy", std::nullopt};
    testsupport::ScopedEnv no_proxy_upper{"HTTPS_PROXY", std::nullopt};
    testsupport::ScopedEnv no_all_proxy{"ALL_PROXY", std::nullopt};
    testsupport::TempDir dir{"net-http"};
    testsupport::TlsCertificate cert;
    std::optional<BackgroundProcess> peer;
    int port = 0;
};

TEST_F(HttpPost, SendsExactlyTheGivenHeadersHostFirstAndTheBodyUnchanged) {
    start({"ok"});
    HttpRequest r = request();
    // A byte-order mark, a NUL and bytes that are no UTF-8 travel as they are.
    r.body = std::string("\xEF\xBB\xBF<a>\0\xFF</a>\n", 14);
    r.headers = {{"Accept-Encoding", ""},
                 {"Host", Host},
                 {"Content-Type", "text/xml; charset=UTF-8"},
                 {"Content-Length", std::to_string(r.body.size())}};
    const HttpResponse reply = http_post(r);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "ok");
    EXPECT_EQ(reply.content_type, "text/plain");
    EXPECT_EQ(peer->wait_exit(), 0);

    const std::vector<std::string> expected{
        "POST",
        "/sys/xmlrpc/OrderSlipImport",
        "H\tHost\trelay.test",
        "H\tAccept-Encoding\t",
        "H\tContent-Type\ttext/xml; charset=UTF-8",
        "H\tContent-Length\t14",
    };
    EXPECT_EQ(recorded(0), expected);
    EXPECT_EQ(testsupport::read_file(dir / "body-0"), r.body);
}

TEST_F(HttpPost, WithoutHostOrTypeTheTransferAddsOnlyTheHostAndLength) {
    start({"ok"});
    HttpRequest r = request();
    r.body = "abc";
    http_post(r);
    ASSERT_EQ(peer->wait_exit(), 0);
    const std::vector<std::string> expected{"POST", "/sys/xmlrpc/OrderSlipImport",
                                            "H\tHost\trelay.test:" + std::to_string(port), "H\tContent-Length\t3"};
    EXPECT_EQ(recorded(0), expected);
}

TEST_F(HttpPost, AnErrorStatusIsAReplyNotAFailure) {
    start({"status500"});
    const HttpResponse reply = http_post(request());
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.content_type, "text/html");
    EXPECT_NE(reply.body.find("500 Internal Server Error"), std::string::npos);
}

TEST_F(HttpPost, ACertificateThatIsNotTrustedOrNamesAnotherHostIsRefused) {
    start({"ok", "ok"});
    // Another authority than the server's.
    const testsupport::TlsCertificate other = testsupport::make_self_signed_certificate(dir.path(), Host, "other");
    HttpRequest untrusted = request();
    untrusted.ca_file = other.certificate.string();
    EXPECT_EQ(failure_of(untrusted), NetFailure::Tls);
    // The server's own certificate, reached under a name it does not carry.
    EXPECT_EQ(failure_of(request("elsewhere.test")), NetFailure::Tls);
    // The system's authorities do not know a certificate made by the test.
    HttpRequest system_store = request();
    system_store.ca_file.clear();
    EXPECT_EQ(failure_of(system_store), NetFailure::Tls);
    // Nothing reached the server as a request.
    EXPECT_FALSE(fs::exists(dir / "request-0.txt"));
}

TEST_F(HttpPost, AClosedConnectionIsATransferFailure) {
    start({"close"});
    EXPECT_EQ(failure_of(request()), NetFailure::Transfer);
    EXPECT_EQ(peer->wait_exit(), 0);
}

TEST_F(HttpPost, AReplyThatDoesNotComeWithinTheTimeOutIsATimeOut) {
    start({"wait"});
    HttpRequest r = request();
    // The server answers only after the release below, so the time-out is
    // reached whatever the machine's speed.
    r.timeout = std::chrono::milliseconds(500);
    EXPECT_EQ(failure_of(r), NetFailure::Timeout);
    testsupport::write_file(dir / "release", "");
}

TEST_F(HttpPost, AReplyLargerThanAllowedEndsTheTransfer) {
    start({"big:4096", "big:4096"});
    HttpRequest r = request();
    r.max_reply_bytes = 4095;
    EXPECT_EQ(failure_of(r), NetFailure::Too_Large);
    r.max_reply_bytes = 4096;
    EXPECT_EQ(http_post(r).body.size(), 4096u);
}

TEST_F(HttpPost, ARefusedConnectionIsAConnectFailure) {
    // A port that is bound but not listening refuses every connection.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port = ntohs(address.sin_port);
    EXPECT_EQ(failure_of(request()), NetFailure::Connect);
    ::close(s);
}

TEST(HttpPostUse, AContentLengthThatDoesNotMatchTheBodyIsRefusedBeforeSending) {
    HttpRequest r;
    r.url = "https://relay.test/";
    r.body = "abc";
    r.headers = {{"Content-Length", "4"}};
    EXPECT_THROW(http_post(r), std::invalid_argument);
}

}  // namespace
