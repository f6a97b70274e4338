/*
 * Checks a server's certificate chain with OpenSSL against the machine's default trust store and
 * puts a failure into words. The chain comes as DER, the server's own certificate first; the
 * others only help to build a path to a trusted root. verifyChain sets the purpose and the host on
 * the one verification, so its error code covers them too, and problemOf turns that code into a
 * phrase. verifyChain holds its OpenSSL objects in owning pointers, so the early returns need no
 * cleanup.
 */
#include "CertificateTrust.h"
#include "ProgramModule.h"

#include <memory>
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace halcyra {
namespace {

// The free function is part of the type, so the pointers carry no extra state and a null one is
// not passed to it.
template <typename T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Store = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using StoreContext = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX, X509_STORE_CTX_free>>;
struct StackDeleter {
    // Frees the certificates along with the stack; sk_X509_free would release the stack alone.
    void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};
using Stack = std::unique_ptr<STACK_OF(X509), StackDeleter>; // owns its certificates
using Memory = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

Certificate fromDer(const std::string& der) {
    // d2i_X509 moves the pointer it is given past what it read, so it gets this local one. Bytes
    // that are no certificate give a null result.
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    return Certificate(d2i_X509(nullptr, &bytes, static_cast<long>(der.size())));
}

std::string subjectOf(X509* certificate) {
    X509_NAME* name = X509_get_subject_name(certificate);
    char commonName[256] = {};
    // A subject without a common name gives a negative length; the whole subject on one line is
    // used then.
    if (X509_NAME_get_text_by_NID(name, NID_commonName, commonName, sizeof commonName) > 0)
        return commonName;
    // With no buffer given, OpenSSL allocates the text, which has to go back through OPENSSL_free.
    char* whole = X509_NAME_oneline(name, nullptr, 0);
    std::string text = whole ? whole : "";
    OPENSSL_free(whole);
    return text;
}

std::string timeText(const ASN1_TIME* time) {
    Memory out(BIO_new(BIO_s_mem()));
    if (!out || !ASN1_TIME_print(out.get(), time))
        return {};
    char* data = nullptr;
    // The data still belongs to the BIO and has no terminating zero, so it is copied by its size
    // before the BIO goes.
    const long size = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

// The names a certificate is made out for, as a reader would list them.
std::string namesOf(X509* certificate) {
    std::string names;
    auto* alternatives = static_cast<GENERAL_NAMES*>(
        X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
    // The extension is null when the certificate has none. The loop is then skipped, and the
    // subject stands in for the names, as it does when no entry is a DNS name.
    for (int i = 0; alternatives && i < sk_GENERAL_NAME_num(alternatives); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(alternatives, i);
        if (name->type != GEN_DNS)
            continue;
        const auto* text = ASN1_STRING_get0_data(name->d.dNSName);
        names += (names.empty() ? "" : ", ") +
                 std::string(reinterpret_cast<const char*>(text),
                             static_cast<std::size_t>(ASN1_STRING_length(name->d.dNSName)));
    }
    GENERAL_NAMES_free(alternatives);
    return names.empty() ? subjectOf(certificate) : names;
}

// The certificate is the one the error arose at, which may be an issuer further up the chain, so
// an expiry date given here need not be the server certificate's.
std::string problemOf(int error, X509* certificate, const std::string& host) {
    switch (error) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return "it was issued by an authority that this machine does not trust";
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return "it expired on " + timeText(X509_get0_notAfter(certificate));
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return "it is not valid before " + timeText(X509_get0_notBefore(certificate));
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return "it is made out for another name (" + namesOf(certificate) + ", not " + host + ")";
    default:
        return X509_verify_cert_error_string(error);
    }
}

bool isIpAddress(const std::string& host) {
    ASN1_OCTET_STRING* ip = a2i_IPADDRESS(host.c_str());
    ASN1_OCTET_STRING_free(ip);
    // Only whether parsing gave an address matters; the pointer is not followed after the free.
    return ip != nullptr;
}

CertificateVerdict verifyChain(const std::vector<std::string>& derChain, const std::string& host) {
    CertificateVerdict verdict;
    if (derChain.empty()) {
        verdict.problem = "the server sent no certificate";
        return verdict;
    }
    Certificate server = fromDer(derChain.front());
    Stack intermediates(sk_X509_new_null());
    if (!server || !intermediates) {
        verdict.problem = "the server's certificate cannot be read";
        return verdict;
    }
    verdict.subject = subjectOf(server.get());
    for (std::size_t i = 1; i < derChain.size(); ++i)
        if (X509* c = fromDer(derChain[i]).release(); c && !sk_X509_push(intermediates.get(), c))
            X509_free(c);

    Store store(X509_STORE_new());
    // Declared last, so it is destroyed first: the context refers to the store, the server
    // certificate and the intermediates without owning them.
    StoreContext context(X509_STORE_CTX_new());
    if (!store || !context || !X509_STORE_set_default_paths(store.get()) ||
        !X509_STORE_CTX_init(context.get(), store.get(), server.get(), intermediates.get())) {
        verdict.problem = "the machine's trust store cannot be read";
        return verdict;
    }
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    if (isIpAddress(host))
        X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
    else
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
    // The result can be negative as well as 0 on failure, so only 1 counts.
    verdict.trusted = X509_verify_cert(context.get()) == 1;
    if (!verdict.trusted) {
        // May be null when the error belongs to no particular certificate; the server's is
        // described then.
        X509* failing = X509_STORE_CTX_get_current_cert(context.get());
        verdict.problem = problemOf(X509_STORE_CTX_get_error(context.get()),
                                    failing ? failing : server.get(), host);
    }
    return verdict;
}

} // namespace
} // namespace halcyra

// The trust module's one function (see CertificateTrust.h).
HALCYRA_MODULE_FUNCTION void halcyraVerifyCertificate(const std::vector<std::string>& derChain,
                                                      const std::string& host,
                                                      halcyra::CertificateVerdict& verdict) {
    verdict = halcyra::verifyChain(derChain, host);
}
