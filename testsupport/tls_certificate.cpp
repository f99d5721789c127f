/*
 * Makes throwaway TLS keys and certificates for tests by running the openssl program through run
 * and checking each step's exit code. Each function takes its key and certificate file names from
 * file_stem inside folder. It writes the key first and then the certificate, and throws
 * std::runtime_error if any openssl step exits nonzero. make_signed_certificate needs an authority
 * that already exists, made by make_authority or by an earlier call with an empty host. It leaves
 * its request and extensions files beside the outputs. Every certificate is valid for two days.
 */
#include "testsupport/tls_certificate.h"

#include <stdexcept>

#include "testsupport/testsupport.h"

namespace testsupport {

TlsCertificate make_self_signed_certificate(const std::filesystem::path& folder, const std::string& host,
                                            const std::string& file_stem) {
    // Paths come from the stem: with the default "server" stem the files are folder/server-key.pem
    // and folder/server-cert.pem.
    TlsCertificate made{folder / (file_stem + "-key.pem"), folder / (file_stem + "-cert.pem")};
    // The key first: generating it inside "req" prints progress marks.
    const ProcessResult key = run(
        {"openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", made.key.string()});
    // The host is both the common name and a DNS subject alternative name, and the certificate
    // marks itself a CA, so the same file can be given to a client as the one authority it trusts.
    const ProcessResult r = run({"openssl", "req", "-new", "-x509", "-key", made.key.string(), "-days", "2", "-subj",
                                 "/CN=" + host, "-addext", "subjectAltName=DNS:" + host, "-addext",
                                 "basicConstraints=critical,CA:TRUE", "-out", made.certificate.string()});
    // Both results are checked only after both commands have run, so a failed key step still lets
    // req run (and fail) before the throw.
    if (key.exit_code != 0 || r.exit_code != 0)
        throw std::runtime_error("openssl could not make a certificate for " + host);
    return made;
}

namespace {

// A positive rsa_bits picks an RSA key of that size, e.g. 2048 gives rsa_keygen_bits:2048. Zero or
// a negative value falls through to a P-256 EC key, as the default CertificateMaking does.
ProcessResult make_key(const std::filesystem::path& key, const CertificateMaking& making = {}) {
    if (making.rsa_bits > 0)
        return run({"openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt",
                    "rsa_keygen_bits:" + std::to_string(making.rsa_bits), "-out", key.string()});
    return run({"openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", key.string()});
}

}  // namespace

TlsCertificate make_authority(const std::filesystem::path& folder, const std::string& file_stem,
                              const CertificateMaking& making) {
    TlsCertificate made{folder / (file_stem + "-key.pem"), folder / (file_stem + "-cert.pem")};
    const ProcessResult key = make_key(made.key, making);
    // The digest becomes an option by a leading dash, e.g. "sha256" gives -sha256. The subject is
    // the stem plus " authority", and keyUsage limits the key to signing certificates and
    // revocation lists.
    const ProcessResult r =
        run({"openssl", "req", "-new", "-x509", "-" + making.digest, "-key", made.key.string(), "-days", "2", "-subj",
             "/CN=" + file_stem + " authority", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
             "keyUsage=critical,keyCertSign,cRLSign", "-out", made.certificate.string()});
    if (key.exit_code != 0 || r.exit_code != 0) throw std::runtime_error("openssl could not make an authority");
    return made;
}

TlsCertificate make_signed_certificate(const std::filesystem::path& folder, const std::string& host,
                                       const TlsCertificate& authority, const std::string& file_stem,
                                       const CertificateMaking& making) {
    TlsCertificate made{folder / (file_stem + "-key.pem"), folder / (file_stem + "-cert.pem")};
    const std::filesystem::path request = folder / (file_stem + ".csr");
    const std::filesystem::path extensions = folder / (file_stem + ".ext");
    // An empty host writes the extensions of an intermediate authority. Any other host writes
    // those of a non-CA server certificate naming that host.
    write_file(extensions, host.empty() ? "basicConstraints=critical,CA:TRUE\n"
                                          "keyUsage=critical,keyCertSign,cRLSign\n"
                                        : "basicConstraints=CA:FALSE\n"
                                          "subjectAltName=DNS:" +
                                              host +
                                              "\n"
                                              "extendedKeyUsage=serverAuth\n");
    const ProcessResult key = make_key(made.key, making);
    // The request's subject follows the same choice: the host, or the stem plus " authority" for
    // an intermediate.
    const ProcessResult req =
        run({"openssl", "req", "-new", "-key", made.key.string(), "-subj",
             "/CN=" + (host.empty() ? file_stem + " authority" : host), "-out", request.string()});
    // The new certificate's extensions come from the file written above. The digest is the one the
    // authority signs with, so a test can ask for a weak one.
    const ProcessResult sign =
        run({"openssl", "x509", "-req", "-in", request.string(), "-CA", authority.certificate.string(), "-CAkey",
             authority.key.string(), "-CAcreateserial", "-" + making.digest, "-days", "2", "-extfile",
             extensions.string(), "-out", made.certificate.string()});
    if (key.exit_code != 0 || req.exit_code != 0 || sign.exit_code != 0)
        throw std::runtime_error("openssl could not sign a certificate for " + file_stem);
    return made;
}

}  // namespace testsupport
