// The process-wide HTTP client and TLS: the start-up and its plain-http requests load no TLS at
// all, and the first https request, which does, still refuses a certificate that no authority
// of the system vouches for. Its own process, so that nothing before it has touched TLS.

#include "core/di_service/get_di.h"
#include "data/services/api_client.h"
#include "my_app.h"
#include "support/test_support.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/registry.h"

#include <QApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include <cstring>
#include <link.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

// Whether Qt's TLS backend (the plug-in that loads the TLS library and reads the system's
// certificates) is loaded into this process.
bool tlsBackendLoaded()
{
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/plugins/tls/"))
                *static_cast<bool *>(data) = true;
            return 0;
        },
        &found);
    return found;
}

// A certificate for 127.0.0.1, valid now, with its key: sound in every way but that nobody the
// system trusts has signed it.
struct Identity {
    QSslCertificate certificate;
    QSslKey key;
};

Identity selfSigned()
{
    using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
    using Cert = std::unique_ptr<X509, decltype(&X509_free)>;
    using Ext = std::unique_ptr<X509_EXTENSION, decltype(&X509_EXTENSION_free)>;
    using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Cert cert(X509_new(), X509_free);
    if (!key || !cert)
        return Identity{QSslCertificate(), QSslKey()};
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1,
                               -1, 0);
    X509_set_issuer_name(cert.get(), name);
    Ext altName(X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1"), X509_EXTENSION_free);
    if (!altName || !X509_add_ext(cert.get(), altName.get(), -1) || !X509_sign(cert.get(), key.get(), EVP_sha256()))
        return Identity{QSslCertificate(), QSslKey()};
    auto pem = [](auto write) {
        Bio bio(BIO_new(BIO_s_mem()), BIO_free);
        write(bio.get());
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, int(size));
    };
    const QByteArray certPem = pem([&](BIO *b) { PEM_write_bio_X509(b, cert.get()); });
    const QByteArray keyPem =
        pem([&](BIO *b) { PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return {QSslCertificate(certPem, QSsl::Pem), QSslKey(keyPem, QSsl::Ec, QSsl::Pem)};
}

// An https server on 127.0.0.1 that answers every request it reads with 200 and "{}", and
// counts the requests that reached it through a finished handshake.
class TlsServer : public QSslServer {
public:
    explicit TlsServer(const Identity &identity)
    {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(identity.certificate);
        conf.setPrivateKey(identity.key);
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        setSslConfiguration(conf);
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (hasPendingConnections()) {
                auto *socket = static_cast<QSslSocket *>(nextPendingConnection());
                connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                    m_buffer[socket] += socket->readAll();
                    if (!m_buffer[socket].contains("\r\n\r\n"))
                        return;
                    ++requests;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                                  "Connection: close\r\n\r\n{}");
                    socket->disconnectFromHost();
                });
                connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("https://127.0.0.1:%1/customersapi/overview").arg(serverPort()); }

    int requests = 0;

private:
    QHash<QSslSocket *, QByteArray> m_buffer;
};

} // namespace

class HttpsClientTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    testing::FakeHost host;
    std::unique_ptr<devserver::DevServer> server;

private slots:
    void theStartUpLoadsNoTlsAndTheFirstHttpsRequestRefusesAnUntrustedCertificate()
    {
        // The start-up as the program makes it, against a server spoken to in plain http; the
        // splash screen's first request goes out and comes back.
        QVERIFY(!tlsBackendLoaded());
        server = std::make_unique<devserver::DevServer>();
        QVERIFY(server->start() > 0);
        QFile ini(dir.filePath(QStringLiteral("settings.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[text]\ndomain_url_key=%1\n").arg(QString::fromStdString(server->url())).toUtf8());
        ini.close();
        qputenv("NORVEX_SETTINGS_FILE", ini.fileName().toLocal8Bit());
        tk::CredentialStore::setInstance(new tk::MemoryCredentialStore);
        QCoro::waitFor(app::main(&host));
        QVERIFY(host.root);
        host.root->resize(400, 300);
        host.root->show();
        auto *api = tk::registry().find<ApiClient>();
        QTRY_VERIFY(!api->apiLogs.isEmpty());
        QCOMPARE(server->requestsTo("overview").size(), size_t(1));
        QVERIFY2(!tlsBackendLoaded(), "TLS was loaded before any https request");

        // A server with a certificate nobody vouches for (its own making of it loads TLS).
        const Identity identity = selfSigned();
        QVERIFY(!identity.certificate.isNull() && !identity.key.isNull());
        TlsServer tls(identity);
        QVERIFY(tls.isListening());
        const ResponseModel refused = testing::await(api->request(tls.url(), QStringLiteral("get"), {}, {}));
        QCOMPARE(refused.statusCode, 499);
        QVERIFY2(refused.message.contains(QLatin1String("SSL")), qPrintable(refused.message));
        QCOMPARE(tls.requests, 0);

        // The same server, for a client that trusts its certificate: the refusal was the
        // certificate's, not a server that cannot answer.
        QNetworkAccessManager trusting;
        QNetworkRequest request{QUrl(tls.url())};
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates({identity.certificate});
        request.setSslConfiguration(conf);
        std::unique_ptr<QNetworkReply> reply(trusting.get(request));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray("{}"));
        QCOMPARE(tls.requests, 1);

        // And the application's client still refuses it afterwards.
        const ResponseModel again = testing::await(api->request(tls.url(), QStringLiteral("get"), {}, {}));
        QCOMPARE(again.statusCode, 499);
        QCOMPARE(tls.requests, 1);
        host.root->hide();
    }
};

QTEST_MAIN(HttpsClientTest)
#include "test_https_client.moc"
