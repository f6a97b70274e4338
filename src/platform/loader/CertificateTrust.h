#pragma once

#include <string>
#include <vector>

namespace halcyra {

// What the machine's trust store says of a server's certificate.
struct CertificateVerdict {
    bool trusted = false;
    std::string subject; // whose certificate: its common name, else its whole subject
    std::string problem; // why it is not trusted, in words; empty when it is
};

// Checks a server's certificate chain (DER, the server's own certificate first, as the server
// sent it) for the host it was reached by, against the machine's trust store: the authorities an
// administrator installed the system's way, or those that OpenSSL's SSL_CERT_FILE and
// SSL_CERT_DIR name. The chain must lead to a trusted authority, be valid now and be made out
// for the host.
// OpenSSL comes with the trust module, loaded at the first certificate that needs a look.
CertificateVerdict verifyWithMachineTrust(const std::vector<std::string>& derChain,
                                          const std::string& host);

inline constexpr const char* kTrustModule = "halcyra-trust";
inline constexpr const char* kTrustModuleVerify = "halcyraVerifyCertificate";
using VerifyCertificateFunction = void(const std::vector<std::string>& derChain,
                                       const std::string& host, CertificateVerdict& verdict);

} // namespace halcyra
