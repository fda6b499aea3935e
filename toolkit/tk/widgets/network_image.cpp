#include "tk/widgets/network_image.h"

#include "tk/http.h"
#include "tk/worker.h"

#include <QCoreApplication>
#include <QCache>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <qcoro/qcoronetworkreply.h>

namespace tk {

namespace {

// A kept picture is fetched again after a month, so that a changed avatar shows eventually.
constexpr qint64 kStaleAfterSeconds = 30LL * 24 * 3600;
// Avatars and logos are small; a reply beyond this is not a picture we want in memory.
constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

// A picture as decoded for one box.
struct Kept {
    QImage image;
    QSize source;
};

QCache<QString, Kept> &memory()
{
    static QCache<QString, Kept> cache(64 * 1024); // in KiB of pixels
    return cache;
}

int g_requests = 0;

// One URL is kept once for each box it is shown in.
QString keyOf(const QString &url, const PictureBox &box)
{
    return QStringLiteral("%1x%2:%3:%4:").arg(box.size.width()).arg(box.size.height()).arg(int(box.fit)).arg(box.ratio) +
           url;
}

void remember(const QString &key, const DecodedPicture &picture)
{
    memory().insert(key, new Kept{picture.image, picture.declared},
                    std::max<qsizetype>(1, picture.image.sizeInBytes() / 1024));
}

// The disk copy read and decoded (on a worker).
DecodedPicture decodeKept(const QString &file, const PictureBox &box)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxBytes)
        return {};
    return decodePicture(f.readAll(), box);
}

// What the network gave decoded and, when it is a picture, kept on disk (on a worker).
DecodedPicture decodeFetched(const QByteArray &bytes, const QString &file, const PictureBox &box)
{
    DecodedPicture picture = decodePicture(bytes, box);
    if (picture.outcome == DecodedPicture::Outcome::Drawn) {
        QDir().mkpath(QFileInfo(file).path());
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(bytes);
            out.commit();
        }
    }
    return picture;
}

// The futures are made here, outside the loading coroutine's frame, so that no capture lives in
// a co_await operand (which GCC 12 destroys twice).
QFuture<std::shared_ptr<DecodedPicture>> keptOnWorker(QString file, PictureBox box,
                                                      std::shared_ptr<std::atomic_bool> wanted)
{
    return onWorker(NetworkImage::decodingPool(), [file = std::move(file), box, wanted = std::move(wanted)] {
        return *wanted ? decodeKept(file, box) : DecodedPicture{};
    });
}

QFuture<std::shared_ptr<DecodedPicture>> fetchedOnWorker(QByteArray bytes, QString file, PictureBox box,
                                                         std::shared_ptr<std::atomic_bool> wanted)
{
    return onWorker(NetworkImage::decodingPool(),
                    [bytes = std::move(bytes), file = std::move(file), box, wanted = std::move(wanted)] {
                        return *wanted ? decodeFetched(bytes, file, box) : DecodedPicture{};
                    });
}

} // namespace

NetworkImage::NetworkImage(const QSize &size, QWidget *parent) : QWidget(parent), m_size(size)
{
    setObjectName(QStringLiteral("networkImage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size);
}

NetworkImage::~NetworkImage()
{
    if (m_wanted)
        *m_wanted = false;
}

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

void NetworkImage::setShownBound(const QSize &bound)
{
    m_bound = bound;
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

QThreadPool *NetworkImage::decodingPool()
{
    // Owned by the application, which waits for a decode under way when it ends; work still
    // queued then is no longer wanted and returns at once.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return pool;
}

PictureBox NetworkImage::shownBox() const
{
    return {m_bound.isValid() ? m_bound : m_size, m_fit, devicePixelRatioF()};
}

void NetworkImage::setUrl(const QString &url)
{
    if (url == m_url && m_state != State::Empty)
        return;
    if (m_wanted)
        *m_wanted = false;
    m_wanted = std::make_shared<std::atomic_bool>(true);
    m_url = url;
    m_image = QImage();
    m_source = QSize();
    const PictureBox box = shownBox();
    const QString key = keyOf(url, box);
    if (const Kept *kept = memory().object(key)) {
        finish(kept->image, kept->source);
        return;
    }
    m_state = State::Loading;
    update();
    load(url, key, box, m_wanted);
}

QCoro::Task<> NetworkImage::load(QString url, QString key, PictureBox box, Wanted wanted)
{
    QPointer<NetworkImage> self(this);
    const QUrl parsed(url);
    // Only pictures from the web: a URL from the server must not open local files.
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))) {
        finish(QImage(), QSize());
        co_return;
    }

    const QString file = cacheFileOf(url);
    const QFileInfo info(file);
    if (info.exists() && info.lastModified().secsTo(QDateTime::currentDateTime()) < kStaleAfterSeconds) {
        QFuture<std::shared_ptr<DecodedPicture>> pending = keptOnWorker(file, box, wanted);
        const std::shared_ptr<DecodedPicture> kept = co_await pending;
        if (!self || self->m_wanted != wanted)
            co_return;
        // A copy that reads as no picture at all is fetched again.
        if (kept->outcome != DecodedPicture::Outcome::NotAPicture) {
            if (kept->outcome == DecodedPicture::Outcome::Drawn)
                remember(key, *kept);
            self->finish(kept->image, kept->declared);
            co_return;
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
    if (!self || self->m_wanted != wanted)
        co_return;
    QFuture<std::shared_ptr<DecodedPicture>> pending = fetchedOnWorker(bytes, file, box, wanted);
    const std::shared_ptr<DecodedPicture> fetched = co_await pending;
    if (!self || self->m_wanted != wanted)
        co_return;
    if (fetched->outcome == DecodedPicture::Outcome::Drawn)
        remember(key, *fetched);
    self->finish(fetched->image, fetched->declared);
}

void NetworkImage::finish(const QImage &image, const QSize &source)
{
    m_image = image;
    m_source = image.isNull() ? QSize() : source;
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
        p.drawImage(fittedRect(m_image.deviceIndependentSize(), area, m_fit), m_image);
        return;
    }
    const QString key = m_state == State::Failed && !m_error.isEmpty() ? m_error : m_placeholder;
    if (!key.isEmpty())
        paintAsset(p, area, key, m_fit);
}

} // namespace tk
