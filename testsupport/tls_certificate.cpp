#include "testsupport/tls_certificate.h"

#include <stdexcept>

#include "testsupport/testsupport.h"

namespace testsupport {

TlsCertificate make_self_signed_certificate(const std::filesystem::path& folder, const std::string& host,
                                            const std::string& file_stem) {
    TlsCertificate made{folder / (file_stem + "-key.pem"), folder / (file_stem + "-cert.pem")};
    // The key first: generating it inside "req" prints progress marks.
    const ProcessResult key = run(
        {"openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", made.key.string()});
    const ProcessResult r = run({"openssl", "req", "-new", "-x509", "-key", made.key.string(), "-days", "2", "-subj",
                                 "/CN=" + host, "-addext", "subjectAltName=DNS:" + host, "-addext",
                                 "basicConstraints=critical,CA:TRUE", "-out", made.certificate.string()});
    if (key.exit_code != 0 || r.exit_code != 0)
        throw std::runtime_error("openssl could not make a certificate for " + host);
    return made;
}

}  // namespace testsupport
