#include "test_support.h"

#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "tk/credential_store.h"
#include "tk/http.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <boost/json.hpp>
#include <cmath>

namespace testing {

devserver::ScriptedReply pictureReply(QSize size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    devserver::ScriptedReply r = reply(200, bytes.toStdString());
    r.contentType = "image/png";
    return r;
}

double contrastRatio(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int markPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 0;
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            n += p[x] != q[x] && contrastRatio(QColor(p[x]), QColor(q[x])) >= 3.0;
    }
    return n;
}

World::World()
{
    tk::nav().reset();
    tk::registry().reset();
    tk::Translations::instance().clear();
    tk::Translations::instance().setLanguage(QStringLiteral("en"));
    QCoreApplication::processEvents();
    if (server.start() < 0)
        qFatal("the local workspace server did not start");
    UrlContainer::domainUrl = QString::fromStdString(server.url());
    store = new tk::SettingsStore(settingsPath());
    tk::registry().put(store);
    credentials = new tk::MemoryCredentialStore;
    tk::CredentialStore::setInstance(credentials);
    api = tk::registry().put(new ApiClient(store), true);
}

World::~World()
{
    tk::nav().reset();
    tk::registry().reset();
    // The navigator and the registry let go of their pages and services with deleteLater, which
    // a test's processEvents never runs: left alone, this world's client would be deleted at the
    // next test's first wait, and its requests still under way would end there, with their snack
    // bars and log entries. Deleted here, its requests end inside this test (the client aborts
    // them on the next turn), while the credential store they may read is still there.
    for (int turn = 0; turn < 2; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    tk::CredentialStore::setInstance(nullptr);
    delete credentials;
    // Closing the client's kept-alive connections lets the server's workers end at once.
    tk::Http::client()->clearConnectionCache();
    QCoreApplication::processEvents();
    server.stop();
    QCoreApplication::processEvents();
}

QString World::settingsPath() const
{
    return dir.filePath(QStringLiteral("settings.ini"));
}

QString World::signIn(const std::string &email, const std::string &password)
{
    for (const auto &u : server.data().users) {
        if (u.email == email && u.password == password) {
            const QString token = QString::fromStdString(server.data().issueToken(u));
            await(credentials->write(QStringLiteral("access_token"), token));
            return token;
        }
    }
    qFatal("no demo user %s", email.c_str());
    return {};
}

std::optional<QString> World::storedToken() const
{
    const auto &entries = credentials->entries();
    const auto it = entries.constFind(QStringLiteral("access_token"));
    if (it == entries.constEnd())
        return std::nullopt;
    return it.value();
}

void World::stubRoutes(const QStringList &names)
{
    tk::RouteTable table;
    for (const QString &name : names)
        table.insert(name, [name](const QVariant &) {
            auto *page = new QLabel(name);
            page->setObjectName(name);
            return page;
        });
    tk::nav().setRoutes(table);
}

} // namespace testing
