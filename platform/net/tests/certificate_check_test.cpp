// The check of a presented certificate chain against a file of trusted
// authorities, on certificates made by openssl for the test, each case
// also put to `openssl verify` (with the options an HTTPS transfer's check
// amounts to) as the independent judge.
#include "platform/net/certificate_check.h"

#include <gtest/gtest.h>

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
