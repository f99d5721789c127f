#pragma once
// A server's certificate chain checked against a file of trusted
// authorities, as an HTTPS transfer given that file checks it (http.h,
// `ca_file`): the chain must lead from the server's certificate, through
// the certificates the server presented with it, to a certificate of the
// file; each must be within its dates and fit its place (an authority above,
// a server certificate below); the server's certificate must name the host,
// a wildcard only for a whole leftmost label. Every key and signature must be
// as strong as the transfers' TLS security level asks. As in the transfers,
// a certificate of the file counts as trusted wherever it stands in the
// chain, an intermediate authority too.
//
// For a client that cannot hand the file to its own TLS stack (the
// embedded browser only reports the chain it refused).

#include <string>
#include <vector>

namespace platform::net {

// `chain`: the certificates as the server presented them, its own first,
// each DER-encoded. True when trusted for `host`; otherwise `why` (when
// given) tells the reason.
bool certificate_chain_trusted(const std::vector<std::string>& chain, const std::string& host,
                               const std::string& ca_file, std::string* why = nullptr);

}  // namespace platform::net
