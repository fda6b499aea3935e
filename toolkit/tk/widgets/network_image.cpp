#include "tk/widgets/network_image.h"

#include "tk/http.h"

#include <QBuffer>
#include <QCache>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <qcoro/qcoronetworkreply.h>

namespace tk {

namespace {

// A kept picture is fetched again after a month, so that a changed avatar shows eventually.
constexpr qint64 kStaleAfterSeconds = 30LL * 24 * 3600;
// Avatars and logos are small; a reply beyond this is not a picture we want in memory.
constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

QCache<QString, QImage> &memory()
{
    static QCache<QString, QImage> cache(64 * 1024); // in KiB of pixels
    return cache;
}

int g_requests = 0;

void remember(const QString &url, const QImage &image)
{
    memory().insert(url, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
}

QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

NetworkImage::NetworkImage(const QSize &size, QWidget *parent) : QWidget(parent), m_size(size)
{
    setObjectName(QStringLiteral("networkImage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size);
}

NetworkImage::~NetworkImage() = default;

void NetworkImage::setPlaceholderAsset(const QString &key)
{
    m_placeholder = key;
    update();
}

void NetworkImage::setErrorAsset(const QString &key)
{
    m_error = key;
    update();
}

void NetworkImage::setFit(BoxFit fit)
{
    m_fit = fit;
    update();
}

void NetworkImage::setCircle(bool circle)
{
    m_circle = circle;
    update();
}

void NetworkImage::setImageSize(const QSize &size)
{
    m_size = size;
    setFixedSize(size);
    update();
}

QString NetworkImage::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/network_images");
}

QString NetworkImage::cacheFileOf(const QString &url)
{
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return cacheFolder() + QLatin1Char('/') + QString::fromLatin1(hash);
}

void NetworkImage::clearMemoryCache()
{
    memory().clear();
}

int NetworkImage::networkRequestCount()
{
    return g_requests;
}

void NetworkImage::setUrl(const QString &url)
{
    if (url == m_url && m_state != State::Empty)
        return;
    m_url = url;
    m_image = QImage();
    if (const QImage *kept = memory().object(url)) {
        finish(url, *kept);
        return;
    }
    m_state = State::Loading;
    update();
    load(url);
}

QCoro::Task<> NetworkImage::load(QString url)
{
    QPointer<NetworkImage> self(this);
    const QUrl parsed(url);
    // Only pictures from the web: a URL from the server must not open local files.
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))) {
        finish(url, QImage());
        co_return;
    }

    const QString file = cacheFileOf(url);
    const QFileInfo info(file);
    if (info.exists() && info.lastModified().secsTo(QDateTime::currentDateTime()) < kStaleAfterSeconds) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            const QImage image = decode(f.readAll());
            if (!image.isNull()) {
                remember(url, image);
                finish(url, image);
                co_return;
            }
        }
    }

    ++g_requests;
    QNetworkRequest request(parsed);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(25000);
    QNetworkReply *reply = Http::client()->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxBytes)
            reply->abort();
    });
    co_await reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = reply->error() == QNetworkReply::NoError && status == 200 ? reply->readAll() : QByteArray();
    reply->deleteLater();
    const QImage image = bytes.isEmpty() ? QImage() : decode(bytes);
    if (!image.isNull()) {
        remember(url, image);
        QDir().mkpath(cacheFolder());
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(bytes);
            out.commit();
        }
    }
    if (self)
        self->finish(url, image);
}

void NetworkImage::finish(const QString &url, const QImage &image)
{
    if (url != m_url)
        return; // a newer URL took its place meanwhile
    m_image = image;
    m_state = image.isNull() ? State::Failed : State::Loaded;
    update();
    if (m_state == State::Loaded)
        emit loaded();
    else
        emit failed();
}

void NetworkImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    if (m_circle) {
        QPainterPath clip;
        clip.addEllipse(area);
        p.setClipPath(clip);
    } else {
        p.setClipRect(area);
    }
    if (m_state == State::Loaded) {
        p.drawImage(fittedRect(m_image.size(), area, m_fit), m_image);
        return;
    }
    const QString key = m_state == State::Failed && !m_error.isEmpty() ? m_error : m_placeholder;
    if (!key.isEmpty())
        paintAsset(p, area, key, m_fit);
}

} // namespace tk
