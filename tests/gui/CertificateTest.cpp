#include "TestCertificates.h"
#include "ViewerFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace halcyra;
using halcyra::test::waitUntil;

// A course served over https by a school's intranet server, whose certificate comes from the
// school's own authority. The machine's trust store is the test's own (OpenSSL's SSL_CERT_FILE
// and SSL_CERT_DIR name it), never the machine's.
class CertificateTest : public test::ViewerFixture {
protected:
    void TearDown() override {
        qunsetenv("SSL_CERT_FILE");
        qunsetenv("SSL_CERT_DIR");
        if (server_.state() != QProcess::NotRunning) {
            server_.closeWriteChannel();
            if (!server_.waitForFinished(5000))
                server_.kill();
        }
        ViewerFixture::TearDown();
    }

    static void write(const QString& path, const std::string& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Serves the demo course with the certificate given; the course's address.
    std::string serve(const test::TestAuthority::Server& certificate) {
        const QString dir = home.path() + "/server";
        QDir().mkpath(dir);
        write(dir + "/certificate.pem", certificate.certificatePem);
        write(dir + "/key.pem", certificate.keyPem);
        server_.start(HTTPS_SERVER_BINARY,
                      {DEMO_COURSE_DIR, dir + "/certificate.pem", dir + "/key.pem"});
        QByteArray port;
        waitUntil(
            [&] {
                port += server_.readAllStandardOutput();
                return port.contains('\n');
            },
            5000);
        return "https://127.0.0.1:" + port.trimmed().toStdString() + "/zr_cbt/zr/";
    }

    // The authorities this machine trusts: the one given alone.
    void trustOnly(const test::TestAuthority& authority) {
        const QString store = home.path() + "/trusted.pem";
        write(store, authority.certificatePem());
        QDir().mkpath(home.path() + "/no-certificates");
        qputenv("SSL_CERT_FILE", store.toLocal8Bit());
        qputenv("SSL_CERT_DIR", (home.path() + "/no-certificates").toLocal8Bit());
    }

    QProcess server_;
};

TEST_F(CertificateTest, TheSchoolsOwnAuthorityInTheMachinesTrustStoreIsTrusted) {
    const test::TestAuthority school("School authority");
    trustOnly(school);
    auto* v = makeViewer(serve(school.sign("course.school.example", "IP:127.0.0.1", -60, 86400)));
    windows->open();
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); }, 30000)) << v->currentPage();
    EXPECT_TRUE(pageText(*v).contains("Contents"));
    v->hide();
}

// A certificate the machine does not trust is refused, and the page says whose it is, what is
// wrong with it and what an administrator does about it.
TEST_F(CertificateTest, ACertificateThatFailsIsRefusedAndSaysWhy) {
    const test::TestAuthority school("School authority");
    const test::TestAuthority stranger("Unknown authority");
    struct Case {
        const char* name;
        const test::TestAuthority& signer;
        const char* names;
        long from, to;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown.school.example", stranger, "IP:127.0.0.1", -60, 86400,
         "issued by an authority that this machine does not trust"},
        {"expired.school.example", school, "IP:127.0.0.1", -86400 * 3, -86400, "it expired on"},
        {"other.school.example", school, "DNS:other.school.example", -60, 86400,
         "it is made out for another name (other.school.example, not 127.0.0.1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trustOnly(school);
        auto* v = makeViewer(serve(c.signer.sign(c.name, c.names, c.from, c.to)));
        windows->open();
        ASSERT_TRUE(waitUntil(
            [&] { return v->isVisible() && pageText(*v).contains("could not be shown"); }, 30000));
        const QString text = pageText(*v);
        EXPECT_TRUE(text.contains(c.name)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        EXPECT_TRUE(text.contains("trust store")) << text.toStdString();
        EXPECT_NE(v->currentPage(), "zrg.zr");
        EXPECT_EQ(historyBytes(), "");
        v->hide();
        windows.reset();
        server_.closeWriteChannel();
        server_.waitForFinished(5000);
    }
}
