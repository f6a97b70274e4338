#pragma once

#include <QString>

class QWebEngineCertificateError;

namespace halcyra {

// The web engine checks certificates against a store of its own, not the machine's, where a
// school installs its own authority. A certificate the engine refuses only for its issuer is
// accepted when the machine's trust store verifies its chain for the host; every other error is
// refused. Gives why a certificate was refused, in words for the page that explains it; empty
// when it was accepted.
QString decideCertificate(QWebEngineCertificateError error);

} // namespace halcyra
