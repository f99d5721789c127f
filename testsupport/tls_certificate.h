#pragma once
// A self-signed certificate made for one test, for a TLS server that the
// test starts on loopback: its key and certificate (PEM) in a folder of the
// test's, the certificate naming one host. The certificate is its own
// authority, so a client that trusts exactly it trusts that server only.

#include <filesystem>
#include <string>

namespace testsupport {

struct TlsCertificate {
    std::filesystem::path key;
    std::filesystem::path certificate;
};

// Made with the openssl program (an elliptic-curve key, valid for two days
// from now); std::runtime_error when openssl fails.
TlsCertificate make_self_signed_certificate(const std::filesystem::path& folder, const std::string& host,
                                            const std::string& file_stem = "server");

}  // namespace testsupport
