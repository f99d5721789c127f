#pragma once
// Certificates made for one test, for a TLS server that the test starts on
// loopback: key and certificate (PEM) in a folder of the test's. A
// self-signed one names one host and is its own authority, so a client that
// trusts exactly it trusts that server only; an authority of the test's own
// signs certificates as a real site's are signed.

#include <filesystem>
#include <string>

namespace testsupport {

struct TlsCertificate {
    std::filesystem::path key;
    std::filesystem::path certificate;
};

// How a certificate is made: its key and the digest it is signed with
// (weak ones too, for checks that must refuse them).
struct CertificateMaking {
    int rsa_bits = 0;  // 0: an elliptic-curve key (P-256)
    std::string digest = "sha256";
};

// Made with the openssl program (an elliptic-curve key, valid for two days
// from now); std::runtime_error when openssl fails.
TlsCertificate make_self_signed_certificate(const std::filesystem::path& folder, const std::string& host,
                                            const std::string& file_stem = "server");

// An authority of the test's own (a self-signed authority certificate), to
// sign others with, as a real site's certificate is signed.
TlsCertificate make_authority(const std::filesystem::path& folder, const std::string& file_stem,
                              const CertificateMaking& making = {});

// A certificate signed by `authority`: for a server naming `host` (no
// authority itself), or, with `host` empty, an intermediate authority.
// The certificate file holds that certificate alone, so a server that
// loads it presents no chain above it. `making` is the new certificate's key
// and the digest the authority signs it with.
TlsCertificate make_signed_certificate(const std::filesystem::path& folder, const std::string& host,
                                       const TlsCertificate& authority, const std::string& file_stem,
                                       const CertificateMaking& making = {});

}  // namespace testsupport
