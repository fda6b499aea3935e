// Pictures from the server: kept at the size of the box they are shown in, whatever size they
// declare; refused when they declare far beyond it, or are SVG text the SVG picture does not
// draw; read and decoded on a worker, and only the newest URL's picture shown.

#include "pictures.h"
#include "support/test_support.h"
#include "tk/http.h"
#include "tk/widgets/network_image.h"
#include "tk/widgets/picture_decoder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>

namespace {

namespace pictures = devserver::pictures;

QByteArray bytesOf(const std::string &s)
{
    return QByteArray::fromStdString(s);
}

QByteArray png(QSize size)
{
    return bytesOf(pictures::solidPng(size.width(), size.height(), {0x3B, 0x82, 0xF6}));
}

QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x10, 0xB9, 0x81));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

QByteArray svg(QSize declared, int shapes = 40)
{
    return bytesOf(pictures::svgDrawing(declared.width(), declared.height(), shapes));
}

QByteArray gzipped(const QByteArray &bytes)
{
    return bytesOf(pictures::gzip(bytes.toStdString()));
}

// A GIF whose first frame is 1 by 1 on a logical screen of `screen`.
QByteArray gifOnScreen(QSize screen)
{
    QByteArray gif("GIF89a");
    for (const int side : {screen.width(), screen.height()})
        gif.append(char(side & 0xFF)).append(char(side >> 8));
    gif.append(QByteArray::fromHex("800000ffffff00000021f90401000000002c00000000010001000002024401003b"));
    return gif;
}

// An icon whose only entry says 16 by 16 over a PNG of `size`.
QByteArray iconOver(QSize size)
{
    const QByteArray picture = png(size);
    QByteArray icon = QByteArray::fromHex("000001000100101000000100200000000000" "16000000");
    for (int i = 0; i < 4; ++i)
        icon[14 + i] = char((picture.size() >> (8 * i)) & 0xFF);
    return icon + picture;
}

// The world of a test that fetches pictures: idle connections are closed before the server
// stops, so that it need not wait out their keep-alive.
struct PictureWorld : testing::World {
    ~PictureWorld() { tk::Http::client()->clearConnectionCache(); }

    // The URL of a picture the server answers with `bytes`; nothing of it kept from before.
    QString serve(const QString &name, const QByteArray &bytes)
    {
        devserver::ScriptedReply r = testing::reply(200, bytes.toStdString());
        r.contentType = "application/octet-stream";
        server.script("pictures/" + name.toStdString(), r);
        const QString url = QString::fromStdString(server.url()) + QStringLiteral("/customersapi/pictures/") + name;
        QFile::remove(tk::NetworkImage::cacheFileOf(url));
        return url;
    }
};

// The picture widgets as the screens set them up: an avatar's circle, or an attachment that
// takes its width from its own shape (at most the bound) and is 200 high.
struct Shown {
    QSize widget;
    QSize bound;
    tk::BoxFit fit;
};
const Shown avatar80{QSize(80, 80), QSize(), tk::BoxFit::Cover};
const Shown avatar60{QSize(60, 60), QSize(), tk::BoxFit::Cover};
const Shown attachment{QSize(1, 200), QSize(1920, 200), tk::BoxFit::Contain};

std::unique_ptr<tk::NetworkImage> imageFor(const Shown &shown)
{
    auto image = std::make_unique<tk::NetworkImage>(shown.widget);
    image->setFit(shown.fit);
    if (shown.bound.isValid())
        image->setShownBound(shown.bound);
    image->setPlaceholderAsset(QStringLiteral("assets/images/profile.png"));
    return image;
}

// Keeps every thread of the decoding pool busy while it lives. The tasks share their semaphores,
// which outlive whichever of them ends last.
struct HeldPool {
    struct Gates {
        QSemaphore started, release;
    };
    std::shared_ptr<Gates> gates = std::make_shared<Gates>();
    const int threads = tk::NetworkImage::decodingPool()->maxThreadCount();

    HeldPool()
    {
        for (int i = 0; i < threads; ++i)
            tk::NetworkImage::decodingPool()->start([gates = gates] {
                gates->started.release();
                gates->release.acquire();
            });
        gates->started.acquire(threads);
    }
    ~HeldPool() { gates->release.release(threads); }
};

} // namespace

Q_DECLARE_METATYPE(Shown)
Q_DECLARE_METATYPE(tk::DecodedPicture::Outcome)

class ServerPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { tk::NetworkImage::clearMemoryCache(); }

    void aPictureIsKeptAtTheSizeOfItsBox_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<QSize>("kept");
        QTest::addColumn<QSize>("declared");
        QTest::newRow("a photo in an avatar") << jpeg(QSize(1600, 1200)) << avatar80 << QSize(80, 80) << QSize(1600, 1200);
        QTest::newRow("an SVG declaring a poster's size in an avatar")
            << svg(QSize(15565, 15565)) << avatar80 << QSize(80, 80) << QSize(15565, 15565);
        QTest::newRow("a compressed SVG in an avatar")
            << gzipped(svg(QSize(2000, 2000))) << avatar60 << QSize(60, 60) << QSize(2000, 2000);
        QTest::newRow("a wide picture as an attachment")
            << png(QSize(4000, 1000)) << attachment << QSize(800, 200) << QSize(4000, 1000);
        QTest::newRow("an SVG attachment") << svg(QSize(4000, 2000)) << attachment << QSize(400, 200) << QSize(4000, 2000);
        QTest::newRow("a panorama as wide as the bound")
            << png(QSize(9600, 200)) << attachment << QSize(1920, 40) << QSize(9600, 200);
        // Never enlarged: the painter draws a small picture larger.
        QTest::newRow("a small attachment") << png(QSize(400, 100)) << attachment << QSize(400, 100) << QSize(400, 100);
        QTest::newRow("a small picture in an avatar: its middle")
            << png(QSize(40, 30)) << avatar80 << QSize(30, 30) << QSize(40, 30);
        QTest::newRow("a tall strip in an avatar: what shows of it")
            << png(QSize(20, 4000)) << avatar60 << QSize(20, 20) << QSize(20, 4000);
    }
    void aPictureIsKeptAtTheSizeOfItsBox()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Shown, shown);
        QFETCH(QSize, kept);
        QFETCH(QSize, declared);
        PictureWorld world;
        auto image = imageFor(shown);
        image->setUrl(world.serve(QStringLiteral("p"), bytes));
        QTRY_COMPARE(image->state(), tk::NetworkImage::State::Loaded);
        QCOMPARE(image->image().size(), kept);
        QCOMPARE(image->sourceSize(), declared);
    }

    // The box is counted in the screen's device pixels: a denser screen gets more pixels of the
    // same box, never the picture's own size.
    void aDenserScreenGetsTheBoxInItsOwnPixels_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a photo") << jpeg(QSize(1600, 1200));
        QTest::newRow("an SVG") << svg(QSize(15565, 15565));
    }
    void aDenserScreenGetsTheBoxInItsOwnPixels()
    {
        QFETCH(QByteArray, bytes);
        const tk::DecodedPicture picture = tk::decodePicture(bytes, {QSize(80, 80), tk::BoxFit::Cover, 2.0});
        QCOMPARE(picture.outcome, tk::DecodedPicture::Outcome::Drawn);
        QCOMPARE(picture.image.size(), QSize(160, 160));
        QCOMPARE(picture.image.devicePixelRatio(), 2.0);
    }

    void aPictureThatCannotBeShownAtItsBoxIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<tk::DecodedPicture::Outcome>("outcome");
        using O = tk::DecodedPicture::Outcome;
        QTest::newRow("a PNG declaring 3000 square in an avatar") << png(QSize(3000, 3000)) << avatar60 << O::TooLarge;
        QTest::newRow("a PNG declaring 5790 square as an attachment") << png(QSize(5790, 5790)) << attachment << O::TooLarge;
        // What a photo avatar of 1600 by 1200 still is, an avatar declaring four times as many
        // pixels each way is not.
        QTest::newRow("a photo of 6400 by 4800 in an avatar") << jpeg(QSize(6400, 4800)) << avatar80 << O::TooLarge;
        // 300 KB on the wire, 1.2 MB of text once unpacked.
        // Headers that give one size over data that makes another.
        QTest::newRow("a GIF frame on a screen of 5790 square") << gifOnScreen(QSize(5790, 5790)) << avatar80 << O::TooLarge;
        QTest::newRow("an icon's entry over a PNG of 5000 square") << iconOver(QSize(5000, 5000)) << attachment
                                                                   << O::NotAPicture;
        QTest::newRow("a compressed SVG whose text is beyond its bound")
            << gzipped(svg(QSize(1000, 1000), 20000)) << avatar80 << O::TooLarge;
        QTest::newRow("an SVG beyond its bound") << svg(QSize(1000, 1000), 5000) << attachment << O::TooLarge;
        QTest::newRow("an SVG that draws a local file")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                          "<image href=\"file:///etc/hostname\" width=\"100\" height=\"100\"/></svg>")
            << avatar80 << O::NotAPicture;
        QTest::newRow("text before an SVG") << "junk" + svg(QSize(100, 100)) << avatar80 << O::NotAPicture;
        QTest::newRow("a compressed picture that is no SVG") << gzipped(png(QSize(10, 10))) << avatar80 << O::NotAPicture;
        QTest::newRow("a compressed SVG cut short") << gzipped(svg(QSize(100, 100))).left(200) << avatar80 << O::NotAPicture;
        QTest::newRow("a PNG cut short") << png(QSize(400, 400)).left(60) << attachment << O::NotAPicture;
        QTest::newRow("a page") << QByteArray("<html><body>Not found</body></html>") << avatar80 << O::NotAPicture;
    }
    void aPictureThatCannotBeShownAtItsBoxIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Shown, shown);
        QFETCH(tk::DecodedPicture::Outcome, outcome);
        const QSize box = shown.bound.isValid() ? shown.bound : shown.widget;
        QCOMPARE(tk::decodePicture(bytes, {box, shown.fit, 1.0}).outcome, outcome);

        PictureWorld world;
        auto image = imageFor(shown);
        const QString url = world.serve(QStringLiteral("p"), bytes);
        image->setUrl(url);
        QTRY_COMPARE(image->state(), tk::NetworkImage::State::Failed);
        QVERIFY(image->image().isNull()); // the placeholder is painted instead
        QVERIFY(!QFile::exists(tk::NetworkImage::cacheFileOf(url)));
    }

    // A compressed SVG is unpacked only up to its bound, however far its stream goes on.
    void aCompressedTextIsUnpackedUpToItsBound_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("unpacked");
        QTest::newRow("shorter") << 1000 << 1000;
        QTest::newRow("as long") << 4096 << 4096;
        QTest::newRow("one byte longer") << 4097 << 4097;
        QTest::newRow("a thousand times longer") << 4096 * 1000 << 4097;
    }
    void aCompressedTextIsUnpackedUpToItsBound()
    {
        QFETCH(int, length);
        QFETCH(int, unpacked);
        const std::optional<QByteArray> text = tk::gunzipAtMost(gzipped(QByteArray(length, ' ')), 4096);
        QVERIFY(text);
        QCOMPARE(text->size(), unpacked);
    }

    void aKeptPictureIsReadAndDecodedOnAWorker()
    {
        PictureWorld world;
        const QString url = world.serve(QStringLiteral("kept"), png(QSize(400, 400)));
        {
            QSaveFile copy(tk::NetworkImage::cacheFileOf(url));
            QVERIFY(copy.open(QIODevice::WriteOnly));
            copy.write(png(QSize(400, 400)));
            QVERIFY(copy.commit());
        }
        auto image = imageFor(avatar80);
        {
            HeldPool held;
            image->setUrl(url);
            QCoreApplication::processEvents();
            // Every worker is busy: the UI thread has not read the picture itself.
            QCOMPARE(image->state(), tk::NetworkImage::State::Loading);
        }
        QTRY_COMPARE(image->state(), tk::NetworkImage::State::Loaded);
        QCOMPARE(image->image().size(), QSize(80, 80));
        QVERIFY(world.server.requestsTo("pictures/kept").empty());
    }

    // A picture asked for and then replaced: what the worker gives for it is never shown.
    void onlyTheNewestPictureIsShown()
    {
        PictureWorld world;
        const QString first = world.serve(QStringLiteral("first"), png(QSize(40, 40)));
        const QString second = world.serve(QStringLiteral("second"), jpeg(QSize(40, 40)));
        for (const QString &url : {first, second}) {
            QSaveFile copy(tk::NetworkImage::cacheFileOf(url));
            QVERIFY(copy.open(QIODevice::WriteOnly));
            copy.write(url == first ? png(QSize(40, 40)) : jpeg(QSize(40, 40)));
            QVERIFY(copy.commit());
        }
        auto image = imageFor(avatar80);
        int loaded = 0, failed = 0;
        connect(image.get(), &tk::NetworkImage::loaded, this, [&loaded] { ++loaded; });
        connect(image.get(), &tk::NetworkImage::failed, this, [&failed] { ++failed; });
        {
            HeldPool held;
            image->setUrl(first);
            image->setUrl(second);
            image->setUrl(first);
        }
        QTRY_COMPARE(loaded, 1);
        QCOMPARE(image->image().pixelColor(10, 10), QColor(0x3B, 0x82, 0xF6));
        // What is still on its way for the others arrives, and changes nothing.
        tk::NetworkImage::decodingPool()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(loaded, 1);
        QCOMPARE(failed, 0);
    }
};

QTEST_MAIN(ServerPicturesTest)
#include "test_server_pictures.moc"
