/*
 * Passes the server's chain, as DER bytes, and the host to verifyWithMachineTrust, then settles
 * the engine's error before returning: accepted with an empty string, or rejected with the reason
 * as text.
 */
#include "CertificateCheck.h"

#include "CertificateTrust.h"

#include <QLoggingCategory>
#include <QSslCertificate>
#include <QWebEngineCertificateError>

Q_DECLARE_LOGGING_CATEGORY(lcPageLoad)

namespace halcyra {

QString decideCertificate(QWebEngineCertificateError error) {
    std::vector<std::string> chain;
    for (const QSslCertificate& certificate : error.certificateChain())
        chain.push_back(certificate.toDer().toStdString());
    const std::string host = error.url().host().toStdString();
    const CertificateVerdict verdict = verifyWithMachineTrust(chain, host);
    const bool onlyTheIssuer =
        error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid;
    // All three must hold: a chain the machine trusts does not excuse another kind of error, such
    // as an expired date, and an error the engine marks as not overridable is refused too.
    if (verdict.trusted && onlyTheIssuer && error.isOverridable()) {
        qCInfo(lcPageLoad) << "accepted the certificate of" << verdict.subject.c_str() << "for"
                           << host.c_str() << ": the machine's trust store verifies it";
        error.acceptCertificate();
        return {};
    }
    const QString subject =
        QString::fromStdString(verdict.subject.empty() ? host : verdict.subject);
    const QString problem =
        QString::fromStdString(verdict.problem.empty() ? std::string() : verdict.problem);
    // When the verdict names no problem, the engine's own description fills %2.
    QString reason = QString("the server's certificate (for %1) was refused: %2")
                         .arg(subject, problem.isEmpty() ? error.description() : problem);
    // A chain the machine's store verified was refused for another cause, so installing an
    // authority would not help.
    if (!verdict.trusted)
        reason += ". If the school's own authority issued it, an administrator installs that "
                  "authority in the machine's trust store (update-ca-certificates)";
    qCWarning(lcPageLoad).noquote()
        << "refused the certificate of" << subject << "for" << host.c_str() << ":"
        << (problem.isEmpty() ? error.description() : problem);
    error.rejectCertificate();
    return reason;
}

} // namespace halcyra
