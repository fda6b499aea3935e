// The display components: line items, the empty state's margins, avatars that never fetch an
// SVG path and fall back to the placeholder; the shadow that boxes of one size share.

#include "support/test_support.h"
#include "tk/http.h"
#include "tk/translations.h"
#include "tk/widgets/network_image.h"
#include "view/components/card_column.h"
#include "view/components/circle_image_widget.h"
#include "view/components/custom_svg_picture.h"
#include "view/components/default_text.h"
#include "view/components/my_utils.h"
#include "view/components/no_data_widget.h"
#include "view/components/table_item.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmapCache>
#include <QStandardPaths>
#include <QTest>

namespace {

// The world of a test that fetches pictures: idle connections are closed before the server
// stops, so that it need not wait out their keep-alive.
struct ImageWorld : testing::World {
    ~ImageWorld() { tk::Http::client()->clearConnectionCache(); }
};

} // namespace

class DisplayComponentsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void tableItemTexts_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("rateLine");
        QTest::addColumn<QString>("total");
        QTest::newRow("with currency") << "Rs." << "Rs.100 x 2 pcs" << "Rs.200";
        QTest::newRow("currency absent") << QString() << "100 x 2 pcs" << "200";
    }

    void tableItemTexts()
    {
        QFETCH(QString, currency);
        QFETCH(QString, rateLine);
        QFETCH(QString, total);
        TableItem item("Receipt paper", "2", "pcs", "100", "200", currency);
        QCOMPARE(item.titleText(), QStringLiteral("Receipt paper"));
        QCOMPARE(item.rateText(), rateLine);
        QCOMPARE(item.totalText(), total);
    }

    void tableItemShowsServerTextsUntranslated()
    {
        auto &t = tk::Translations::instance();
        t.addTable("fr_US", {{"pcs", "pièces"}, {"Receipt paper", "Papier"}});
        t.setLanguage("fr");
        TableItem item("Receipt paper", "2", "pcs", "100", "200");
        QCOMPARE(item.titleText(), QStringLiteral("Receipt paper"));
        QCOMPARE(item.rateText(), QStringLiteral("100 x 2 pcs"));
        t.clear();
        t.setLanguage("en");
    }

    void tableItemShowsMarkupAsText()
    {
        TableItem item("<i>Paper</i>", "2", "pcs", "<b>1</b>", "<b>1</b>", "Rs.");
        for (QLabel *label : item.findChildren<QLabel *>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        QCOMPARE(item.totalText(), QStringLiteral("Rs.<b>1</b>"));
    }

    void noDataStandsBetweenMarginsOfASixth()
    {
        QWidget window;
        auto *noData = new NoDataWidget(QStringLiteral("Sorry! there are no data to show"), &window);
        window.resize(700, 900);
        window.show();
        QCOMPARE(noData->verticalMargin(), 150);
        QCOMPARE(noData->layout()->contentsMargins().top(), 150);
        QCOMPARE(noData->layout()->contentsMargins().bottom(), 150);
        window.resize(700, 600);
        QTRY_COMPARE(noData->layout()->contentsMargins().top(), 100);
        QCOMPARE(noData->shownText(), QStringLiteral("Sorry! there are no data to show"));
    }

    void captionsAndValuesAreTranslated()
    {
        auto &t = tk::Translations::instance();
        t.addTable("es_US", {{"Email", "Correo"}});
        t.setLanguage("es");
        CardColumn column("Email", "a@b.c");
        QCOMPARE(column.findChild<QLabel *>("cardColumnHeader")->text(), QStringLiteral("Correo"));
        QCOMPARE(column.findChild<QLabel *>("cardColumnBody")->text(), QStringLiteral("a@b.c"));
        DefaultText text("Email", Qt::white);
        QCOMPARE(text.text(), QStringLiteral("Correo"));
        QCOMPARE(text.maxLines(), 3);
        t.clear();
        t.setLanguage("en");
    }

    void anSvgAvatarIsDrawnGoldAndNeverFetched()
    {
        testing::World world;
        const int before = tk::NetworkImage::networkRequestCount();
        CircleImageWidget avatar(60, 60, QString::fromStdString(world.server.url()) + "/customersapi/avatar.svg");
        QVERIFY(avatar.svgPicture());
        QVERIFY(!avatar.networkImage());
        QCOMPARE(avatar.svgPicture()->tint(), std::optional<QColor>(QColor(0xD4, 0xAF, 0x37)));
        QCoreApplication::processEvents();
        QCOMPARE(tk::NetworkImage::networkRequestCount(), before);
        QVERIFY(world.server.requests().empty());
    }

    void anAvatarThatCannotLoadShowsThePlaceholder()
    {
        ImageWorld world;
        devserver::ScriptedReply missing;
        missing.status = 404;
        missing.body = "missing";
        world.server.script("avatars/gone.png", missing);
        CircleImageWidget avatar(60, 60, QString::fromStdString(world.server.url()) + "/customersapi/avatars/gone.png");
        QVERIFY(avatar.networkImage());
        QTRY_COMPARE(avatar.networkImage()->state(), tk::NetworkImage::State::Failed);
        QVERIFY(avatar.networkImage()->image().isNull()); // the placeholder is painted instead
    }

    void anAvatarUrlLoadsThroughTheCache()
    {
        ImageWorld world;
        tk::NetworkImage::clearMemoryCache();
        world.server.script("avatars/amara.png", testing::pictureReply(QSize(8, 8), Qt::red));
        const QString url = QString::fromStdString(world.server.url()) + "/customersapi/avatars/amara.png";
        QFile::remove(tk::NetworkImage::cacheFileOf(url));
        CircleImageWidget first(60, 60, url);
        QTRY_COMPARE(first.networkImage()->state(), tk::NetworkImage::State::Loaded);
        QCOMPARE(first.networkImage()->image().pixelColor(2, 2), QColor(Qt::red));
        QCOMPARE(world.server.requestsTo("avatars/amara.png").size(), size_t(1));

        // A new run: memory forgotten, the disk copy serves without a request.
        tk::NetworkImage::clearMemoryCache();
        CircleImageWidget second(60, 60, url);
        QTRY_COMPARE(second.networkImage()->state(), tk::NetworkImage::State::Loaded);
        QCOMPARE(world.server.requestsTo("avatars/amara.png").size(), size_t(1));
    }

    // Boxes of one size share one picture of their shadow: wherever a box stands, on the pixel
    // grid or between, the shadow lands on the pixels the rings drawn in place would cover.
    // The shadow is copied from one small picture per kind of box, its straight middle repeated
    // for boxes of any size; it must land where the rings drawn in place would, at any position
    // off the pixel grid and any density, for boxes far taller than a picture the cache keeps.
    void aSharedShadowLandsWhereItsRingsWould_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("on the grid") << QPointF(20, 16) << QSizeF(120, 60) << 1.0;
        QTest::newRow("between pixels") << QPointF(20.5, 16.25) << QSizeF(120, 60) << 1.0;
        QTest::newRow("nearer the next pixel") << QPointF(20.75, 16.875) << QSizeF(120, 60) << 1.0;
        QTest::newRow("high density, between") << QPointF(20.25, 16.5) << QSizeF(120, 60) << 2.0;
        QTest::newRow("smaller than its corners") << QPointF(20.5, 16.5) << QSizeF(14, 9) << 2.0;
        QTest::newRow("half-pixel size") << QPointF(20.5, 16) << QSizeF(119.5, 60.5) << 1.0;
        QTest::newRow("tall card") << QPointF(20.5, 16.5) << QSizeF(159, 4800) << 1.0;
        QTest::newRow("tall card, high density") << QPointF(20.5, 16.25) << QSizeF(159, 2400) << 2.0;
        QTest::newRow("wide, fractional density") << QPointF(20.4, 16.5) << QSizeF(900, 40) << 1.5;
    }
    void aSharedShadowLandsWhereItsRingsWould()
    {
        QFETCH(QPointF, at);
        QFETCH(QSizeF, size);
        QFETCH(qreal, ratio);
        const BoxShadow shadow{QColor(0, 0, 0, 150), 1, 10, {0, 4}};
        const QSizeF canvas(size.width() + 80, size.height() + 60);
        auto paint = [&](const QTransform &world) {
            QImage image((canvas * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setWorldTransform(world);
            const QRectF box(at, size);
            MyUtils::paintShadow(p, world.isIdentity() ? box : world.inverted().mapRect(box), 12,
                                 world.isIdentity() ? shadow : BoxShadow{shadow.color, 1, 10, -shadow.offset});
            return image;
        };
        // A painter that does more than move draws the rings itself: here one turned half round,
        // given the box and the shadow's offset turned back, so they land where the others do.
        const QImage inPlace = paint(QTransform(-1, 0, 0, -1, canvas.width(), canvas.height()));
        QPixmapCache::clear();
        const QImage drawn = paint(QTransform());
        const QImage again = paint(QTransform()); // from the shared picture
        QCOMPARE(again, drawn);
        int worst = 0;
        QPoint where;
        for (int y = 0; y < drawn.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(inPlace.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x) {
                const int d = std::abs(qAlpha(a[x]) - qAlpha(b[x]));
                if (d > worst) {
                    worst = d;
                    where = QPoint(x, y);
                }
            }
        }
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("alpha differs by %1 at %2,%3").arg(worst).arg(where.x()).arg(where.y())));
        // Under the box itself nothing is painted, and beneath it the shadow is there.
        const QPoint middle = ((at + QPointF(size.width() / 2, size.height() / 2)) * ratio).toPoint();
        QCOMPARE(qAlpha(drawn.pixel(middle)), 0);
        QVERIFY(qAlpha(drawn.pixel(((at + QPointF(size.width() / 2, size.height() + 2)) * ratio).toPoint())) > 0);
    }

    // A card as tall as a long description keeps its shadow's picture: painting it again (a caret
    // blinking below it repaints the card) draws no rings, and cards of other heights and widths
    // share the same small picture.
    void aTallBoxDrawsItsShadowOnce_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("density 1") << 1.0;
        QTest::newRow("density 2") << 2.0;
    }
    void aTallBoxDrawsItsShadowOnce()
    {
        QFETCH(qreal, ratio);
        QPixmapCache::clear();
        QImage image(QSize(700, 5000) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        const BoxShadow shadow = MyUtils::getCardShadow();
        const int before = MyUtils::shadowPicturesMade();
        for (const QSizeF &size : {QSizeF(560, 4800), QSizeF(560, 4800), QSizeF(560, 3100), QSizeF(420, 4700)}) {
            image.fill(Qt::transparent);
            QPainter p(&image);
            MyUtils::paintShadow(p, QRectF(QPointF(20.5, 20.5), size), 8, shadow);
        }
        QCOMPARE(MyUtils::shadowPicturesMade() - before, 1);
    }
};

QTEST_MAIN(DisplayComponentsTest)
#include "test_display_components.moc"
