/*
 * Makes X.509 certificates and their keys in memory with OpenSSL and hands them out as PEM text.
 * Constructing the authority creates its key and a certificate signed with that same key; sign()
 * then makes a fresh key and a certificate signed with the authority's key. Both kinds go through
 * make(), whose authority flag chooses the set of extensions. PEM text is written to a memory BIO,
 * which text() turns into a string and frees.
 */
#pragma once

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <string>

namespace halcyra::test {

// Certificates made by the test, as a school's own authority makes them: an authority, and a
// server certificate it signs for the names given, valid from and to the given offsets from now.
class TestAuthority {
public:
    // The key is passed both as the subject's key and as the signer, and the null issuer makes the
    // certificate name itself as issuer: a self-signed root. It is valid from one hour ago (-3600
    // seconds) until 30 days from now.
    explicit TestAuthority(const std::string& name) : key_(newKey()) {
        certificate_ = make(name, "", -3600, 86400 * 30, true, key_.get(), key_.get(), nullptr);
    }

    std::string certificatePem() const { return pem(certificate_.get()); }

    struct Server {
        std::string certificatePem, keyPem;
    };
    // names: "DNS:host,IP:127.0.0.1"
    Server sign(const std::string& commonName, const std::string& names, long fromSeconds,
                long toSeconds) const {
        Key key = newKey();
        Certificate c = make(commonName, names, fromSeconds, toSeconds, false, key.get(),
                             key_.get(), certificate_.get());
        Server s;
        s.certificatePem = pem(c.get());
        BIO* out = BIO_new(BIO_s_mem());
        // The null cipher leaves the private key unencrypted, so whoever loads the PEM needs no
        // passphrase.
        PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        s.keyPem = text(out);
        return s;
    }

private:
    struct KeyFree {
        void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    };
    struct CertificateFree {
        void operator()(X509* c) const { X509_free(c); }
    };
    using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
    using Certificate = std::unique_ptr<X509, CertificateFree>;

    static Key newKey() { return Key(EVP_EC_gen("P-256")); }

    // Adds one extension from its text form, in the syntax of OpenSSL's configuration files.
    // Without an issuer the certificate stands as its own. X509_add_ext stores a copy, so the
    // local extension has to be freed here.
    static void extend(X509* c, X509* issuer, int nid, const std::string& value) {
        X509V3_CTX context;
        X509V3_set_ctx(&context, issuer ? issuer : c, c, nullptr, nullptr, 0);
        X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        X509_add_ext(c, e, -1);
        X509_EXTENSION_free(e);
    }

    static Certificate make(const std::string& commonName, const std::string& names, long from,
                            long to, bool authority, EVP_PKEY* key, EVP_PKEY* signer,
                            X509* issuer) {
        // Shared by all authorities in the process and raised before use, so the first certificate
        // gets 1001 and no two made here have the same number.
        static long serial = 1000;
        Certificate c(X509_new());
        // The field counts from zero: 2 means version 3, the version that allows extensions.
        X509_set_version(c.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(c.get()), ++serial);
        // Both offsets count seconds from now, and negative ones lie in the past: -7200 and -3600
        // give a certificate that expired an hour ago.
        X509_gmtime_adj(X509_getm_notBefore(c.get()), from);
        X509_gmtime_adj(X509_getm_notAfter(c.get()), to);
        // Must come before the extensions, because the "hash" key identifier is computed from this
        // public key.
        X509_set_pubkey(c.get(), key);
        X509_NAME* subject = X509_get_subject_name(c.get());
        X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("Training school"), -1,
                                   -1, 0);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                                   -1, 0);
        X509_set_issuer_name(c.get(), issuer ? X509_get_subject_name(issuer) : subject);
        if (authority) {
            extend(c.get(), nullptr, NID_basic_constraints, "critical,CA:TRUE");
            extend(c.get(), nullptr, NID_key_usage, "critical,keyCertSign,cRLSign");
            extend(c.get(), nullptr, NID_subject_key_identifier, "hash");
        } else {
            extend(c.get(), issuer, NID_basic_constraints, "critical,CA:FALSE");
            extend(c.get(), issuer, NID_key_usage, "critical,digitalSignature");
            extend(c.get(), issuer, NID_ext_key_usage, "serverAuth");
            extend(c.get(), issuer, NID_subject_alt_name, names);
            // Copies the issuer's subject key identifier, which is there because the authority
            // branch added one.
            extend(c.get(), issuer, NID_authority_key_identifier, "keyid");
        }
        // Signing comes last: the signature covers all fields set above, and a later change would
        // make it invalid.
        X509_sign(c.get(), signer, EVP_sha256());
        return c;
    }

    // Takes ownership of the BIO. The data pointer refers to the BIO's own buffer, so the string
    // is copied before the BIO is freed.
    static std::string text(BIO* out) {
        char* data = nullptr;
        const long size = BIO_get_mem_data(out, &data);
        std::string s(data, static_cast<std::size_t>(size));
        BIO_free(out);
        return s;
    }
    static std::string pem(X509* c) {
        BIO* out = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(out, c);
        return text(out);
    }

    Key key_;
    Certificate certificate_;
};

} // namespace halcyra::test
