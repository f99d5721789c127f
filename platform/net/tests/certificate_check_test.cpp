// The check of a presented certificate chain against a file of trusted
// authorities, on certificates made by openssl for the test, each case
// also put to `openssl verify` (with the options an HTTPS transfer's check
// amounts to) as the independent judge; weak keys, weak signatures and
// partial wildcards are judged by curl itself against openssl s_server.
#include "platform/net/certificate_check.h"

#include <gtest/gtest.h>

#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"
#include "testsupport/tls_certificate.h"

namespace {

namespace fs = std::filesystem;
namespace net = platform::net;
using testsupport::TlsCertificate;

std::string der_of(const fs::path& pem) {
    const fs::path der = fs::path(pem.string() + ".der");
    EXPECT_EQ(
        testsupport::run({"openssl", "x509", "-in", pem.string(), "-outform", "DER", "-out", der.string()}).exit_code,
        0);
    return testsupport::read_file(der);
}

bool openssl_trusts(const std::vector<fs::path>& chain, const std::string& host, const fs::path& ca_file) {
    std::vector<std::string> argv{"openssl",        "verify",           "-CAfile",
                                  ca_file.string(), "-partial_chain",   "-purpose",
                                  "sslserver",      "-verify_hostname", host};
    if (chain.size() > 1) {
        argv.push_back("-untrusted");
        argv.push_back(chain[1].string());
    }
    argv.push_back(chain[0].string());
    return testsupport::run(argv).exit_code == 0;
}

struct Chain_Case {
    const char* what;
    std::vector<fs::path> chain;
    std::string host;
    fs::path ca_file;
    bool trusted;
};

TEST(CertificateCheck, AChainIsTrustedWhenItLeadsToAnAuthorityOfTheFileForTheHost) {
    testsupport::TempDir dir{"chain"};
    const TlsCertificate root = testsupport::make_authority(dir.path(), "root");
    const TlsCertificate stranger = testsupport::make_authority(dir.path(), "stranger");
    const TlsCertificate site = testsupport::make_signed_certificate(dir.path(), "relay.test", root, "site");
    const TlsCertificate middle = testsupport::make_signed_certificate(dir.path(), "", root, "middle");
    const TlsCertificate below = testsupport::make_signed_certificate(dir.path(), "relay.test", middle, "below");
    const TlsCertificate own = testsupport::make_self_signed_certificate(dir.path(), "relay.test", "own");
    const fs::path both = dir / "both.pem";
    testsupport::write_file(both,
                            testsupport::read_file(stranger.certificate) + testsupport::read_file(root.certificate));

    const Chain_Case cases[] = {
        {"the site's certificate alone, signed by the authority",
         {site.certificate},
         "relay.test",
         root.certificate,
         true},
        {"the same for another host", {site.certificate}, "other.test", root.certificate, false},
        {"signed by an authority the file does not hold",
         {site.certificate},
         "relay.test",
         stranger.certificate,
         false},
        {"the authority among others in the file", {site.certificate}, "relay.test", both, true},
        {"a certificate that is its own authority, in the file",
         {own.certificate},
         "relay.test",
         own.certificate,
         true},
        {"through an intermediate the site presents",
         {below.certificate, middle.certificate},
         "relay.test",
         root.certificate,
         true},
        {"through an intermediate the site leaves out", {below.certificate}, "relay.test", root.certificate, false},
        {"the intermediate itself in the file", {below.certificate}, "relay.test", middle.certificate, true},
        {"an authority presented as the site's certificate",
         {middle.certificate},
         "relay.test",
         root.certificate,
         false},
    };
    for (const Chain_Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> chain;
        for (const fs::path& pem : c.chain) chain.push_back(der_of(pem));
        std::string why;
        EXPECT_EQ(net::certificate_chain_trusted(chain, c.host, c.ca_file.string(), &why), c.trusted) << why;
        EXPECT_EQ(openssl_trusts(c.chain, c.host, c.ca_file), c.trusted);
        if (!c.trusted) {
            EXPECT_FALSE(why.empty());
        }
    }
}

// curl's exit code for https://<host>/ trusting `ca_file`, against openssl
// s_server on loopback presenting `site` (it serves one connection and
// ends; it presents whatever it is given, the weakest keys too).
int curl_exit(const TlsCertificate& site, const std::string& host, const fs::path& ca_file, const fs::path& folder) {
    const fs::path log = folder / "s_server.log";
    testsupport::BackgroundProcess server(
        {"openssl", "s_server", "-accept", "127.0.0.1:0", "-naccept", "1", "-www", "-tls1_2", "-cipher",
         "DEFAULT:@SECLEVEL=0", "-cert", site.certificate.string(), "-key", site.key.string()},
        log);
    std::string port;
    const bool listening = testsupport::wait_for([&] {
        const std::string text = testsupport::read_file(log);
        const std::size_t at = text.find("ACCEPT 127.0.0.1:");
        const std::size_t end = at == std::string::npos ? at : text.find('\n', at);
        if (end == std::string::npos) return server.ended();
        port = text.substr(at + 17, end - at - 17);
        return true;
    });
    EXPECT_TRUE(listening && !port.empty()) << testsupport::read_file(log);
    const int exit_code = testsupport::run({"curl", "-sS", "-o", "/dev/null", "--cacert", ca_file.string(), "--resolve",
                                            host + ":" + port + ":127.0.0.1", "https://" + host + ":" + port + "/"})
                              .exit_code;
    EXPECT_TRUE(server.wait_exit().has_value());
    return exit_code;
}

struct Strength_Case {
    const char* what;
    testsupport::CertificateMaking authority;
    testsupport::CertificateMaking site;
    std::string name;  // the host the site's certificate names
    std::string host;  // the host asked for
    bool trusted;
};

// The browser takes a chain once the check trusts it, so the check trusts
// exactly what the upload's libcurl does: no weak key or signature anywhere
// in the chain, a wildcard only for a whole label. curl judges each chain
// as the server presents it; 60 is its refused certificate.
TEST(CertificateCheck, WeakKeysSignaturesAndPartialWildcardsAreRefusedAsTheTransfersRefuseThem) {
    const Strength_Case cases[] = {
        {"an RSA-2048 site under an elliptic-curve authority", {}, {2048, "sha256"}, "relay.test", "relay.test", true},
        {"the site signed with SHA-1", {}, {0, "sha1"}, "relay.test", "relay.test", false},
        {"an RSA-1024 site key", {}, {1024, "sha256"}, "relay.test", "relay.test", false},
        {"an RSA-512 site key", {}, {512, "sha256"}, "relay.test", "relay.test", false},
        {"an authority with a 1024-bit key, signed with SHA-1", {1024, "sha1"}, {}, "relay.test", "relay.test", false},
        {"a partial wildcard", {}, {}, "ord*.relay.test", "order.relay.test", false},
        {"a wildcard for the whole first label", {}, {}, "*.relay.test", "order.relay.test", true},
    };
    for (const Strength_Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir{"strength"};
        const TlsCertificate root = testsupport::make_authority(dir.path(), "root", c.authority);
        const TlsCertificate site = testsupport::make_signed_certificate(dir.path(), c.name, root, "site", c.site);
        std::string why;
        EXPECT_EQ(net::certificate_chain_trusted({der_of(site.certificate)}, c.host, root.certificate.string(), &why),
                  c.trusted)
            << why;
        EXPECT_EQ(curl_exit(site, c.host, root.certificate, dir.path()), c.trusted ? 0 : 60);
    }
}

TEST(CertificateCheck, NothingUnreadableIsTrusted) {
    testsupport::TempDir dir{"chain"};
    const TlsCertificate root = testsupport::make_authority(dir.path(), "root");
    const TlsCertificate site = testsupport::make_signed_certificate(dir.path(), "relay.test", root, "site");
    const std::string der = der_of(site.certificate);
    std::string why;
    EXPECT_FALSE(net::certificate_chain_trusted({}, "relay.test", root.certificate.string(), &why));
    EXPECT_FALSE(net::certificate_chain_trusted({"not a certificate"}, "relay.test", root.certificate.string(), &why));
    EXPECT_FALSE(net::certificate_chain_trusted({der, "not one"}, "relay.test", root.certificate.string(), &why));
    EXPECT_FALSE(net::certificate_chain_trusted({der}, "relay.test", (dir / "missing.pem").string(), &why));
    EXPECT_NE(why.find("missing.pem"), std::string::npos) << why;
    EXPECT_TRUE(net::certificate_chain_trusted({der}, "relay.test", root.certificate.string(), &why)) << why;
}

}  // namespace
