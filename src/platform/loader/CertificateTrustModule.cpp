/*
 * Passes the certificate chain to the trust module's function, which fills in the verdict.
 */
#include "CertificateTrust.h"

#include "ProgramModule.h"

namespace halcyra {

CertificateVerdict verifyWithMachineTrust(const std::vector<std::string>& derChain,
                                          const std::string& host) {
    CertificateVerdict verdict;
    std::string error;
    auto* verify =
        moduleFunction<VerifyCertificateFunction>(kTrustModule, kTrustModuleVerify, error);
    // The verdict keeps its default of not trusted, so a module that cannot be loaded never lets a
    // certificate through.
    if (!verify)
        verdict.problem = "the machine's trust store cannot be consulted: " + error;
    else
        verify(derChain, host, verdict);
    return verdict;
}

} // namespace halcyra
