#include "platform/net/certificate_check.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace platform::net {

namespace {

struct X509Free {
    void operator()(X509* c) const { X509_free(c); }
};
struct StackFree {
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};
struct StoreFree {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
struct StoreCtxFree {
    void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); }
};

X509* from_der(const std::string& der) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    return d2i_X509(nullptr, &bytes, static_cast<long>(der.size()));
}

// The security level an HTTPS transfer's TLS stack starts with (the
// system's OpenSSL configuration, as libcurl loads it): its least key sizes
// and signature digests hold for every certificate of the chain. -1 when
// no TLS context can be made.
int transfer_security_level() {
    static const int level = [] {
        OPENSSL_init_ssl(OPENSSL_INIT_LOAD_CONFIG, nullptr);
        SSL_CTX* context = SSL_CTX_new(TLS_client_method());
        if (!context) return -1;
        const int made = SSL_CTX_get_security_level(context);
        SSL_CTX_free(context);
        return made;
    }();
    return level;
}

bool refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    ERR_clear_error();
    return false;
}

}  // namespace

bool certificate_chain_trusted(const std::vector<std::string>& chain, const std::string& host,
                               const std::string& ca_file, std::string* why) {
    if (chain.empty()) return refuse(why, "no certificate");
    std::unique_ptr<X509, X509Free> server(from_der(chain.front()));
    if (!server) return refuse(why, "the server's certificate cannot be read");
    std::unique_ptr<STACK_OF(X509), StackFree> presented(sk_X509_new_null());
    for (std::size_t i = 1; i < chain.size(); ++i) {
        X509* c = from_der(chain[i]);
        if (!c) return refuse(why, "certificate " + std::to_string(i) + " of the chain cannot be read");
        sk_X509_push(presented.get(), c);
    }
    std::unique_ptr<X509_STORE, StoreFree> trusted(X509_STORE_new());
    if (!trusted || X509_STORE_load_file(trusted.get(), ca_file.c_str()) != 1)
        return refuse(why, "the authorities of " + ca_file + " cannot be read");
    std::unique_ptr<X509_STORE_CTX, StoreCtxFree> check(X509_STORE_CTX_new());
    if (!check || X509_STORE_CTX_init(check.get(), trusted.get(), server.get(), presented.get()) != 1)
        return refuse(why, "the check cannot be set up");
    const int level = transfer_security_level();
    if (level < 0) return refuse(why, "the security level of the transfers cannot be had");
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(check.get());
    X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    X509_VERIFY_PARAM_set_auth_level(param, level);
    // A wildcard stands for a whole leftmost label ("*.example"), as the
    // transfers read it; "ord*.example" names no host.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // An address is checked as an address, a name as a name.
    if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1 &&
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1)
        return refuse(why, "the host name cannot be checked: " + host);
    if (X509_verify_cert(check.get()) == 1) {
        ERR_clear_error();  // what the address attempt left
        return true;
    }
    return refuse(why, X509_verify_cert_error_string(X509_STORE_CTX_get_error(check.get())));
}

}  // namespace platform::net
