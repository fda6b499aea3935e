// norvex-screen-diff: compares two folders of `make screens` pictures pixel by pixel.
//
//   norvex-screen-diff [--noise AGAIN] BEFORE AFTER [DIFFS]
//
// Every PNG under BEFORE is looked for at the same place under AFTER. A line per picture that
// differs: the number of differing pixels, the largest difference of one colour channel and the
// box that holds every difference. With DIFFS, a picture of each difference is written there:
// the AFTER picture dimmed, each differing pixel in red whose strength follows its difference.
// With --noise, AGAIN is a second run of BEFORE's program: what differs between the two (a
// spinner's phase, a clock, a caret) is the picture's noise, and a difference inside the box
// of that noise (grown by a few pixels) is counted apart from the rest.
// Exit code 0 when every picture is identical outside its noise, 1 otherwise.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct Difference {
    qint64 pixels = 0;
    int maxChannel = 0;
    QRect box;
    qint64 noisePixels = 0; // of `pixels`, those inside the noise box
};

Difference compare(const QImage &a, const QImage &b, QImage *picture, const QRect &noise = QRect())
{
    Difference d;
    if (picture) {
        *picture = b.convertToFormat(QImage::Format_ARGB32);
        QPainter dim(picture);
        dim.fillRect(picture->rect(), QColor(0, 0, 0, 170));
    }
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (la[x] == lb[x])
                continue;
            const int channel = std::max({std::abs(qRed(la[x]) - qRed(lb[x])), std::abs(qGreen(la[x]) - qGreen(lb[x])),
                                          std::abs(qBlue(la[x]) - qBlue(lb[x])),
                                          std::abs(qAlpha(la[x]) - qAlpha(lb[x]))});
            ++d.pixels;
            if (noise.contains(x, y)) {
                ++d.noisePixels;
                continue;
            }
            d.maxChannel = std::max(d.maxChannel, channel);
            d.box |= QRect(x, y, 1, 1);
            if (picture)
                picture->setPixel(x, y, qRgb(std::min(255, 80 + 3 * channel), 0, 0));
        }
    }
    return d;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString again;
    if (args.size() >= 2 && args[0] == QLatin1String("--noise")) {
        again = args[1];
        args = args.mid(2);
    }
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: norvex-screen-diff [--noise AGAIN] BEFORE AFTER [DIFFS]\n");
        return 2;
    }
    const QDir before(QDir(args[0]).absolutePath()), after(QDir(args[1]).absolutePath());
    const QString diffs = args.value(2);
    int compared = 0, differing = 0, missing = 0;
    QStringList files;
    QDirIterator it(before.path(), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << before.relativeFilePath(it.next());
    files.sort();
    for (const QString &file : files) {
        const QImage a = QImage(before.filePath(file)).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(after.filePath(file)).convertToFormat(QImage::Format_ARGB32);
        ++compared;
        if (b.isNull()) {
            std::printf("%s: missing\n", qPrintable(file));
            ++missing;
            continue;
        }
        if (a.size() != b.size()) {
            std::printf("%s: size %dx%d -> %dx%d\n", qPrintable(file), a.width(), a.height(), b.width(), b.height());
            ++differing;
            continue;
        }
        QRect noise;
        if (!again.isEmpty()) {
            const QImage n = QImage(QDir(again).filePath(file)).convertToFormat(QImage::Format_ARGB32);
            if (n.size() != a.size())
                noise = a.rect();
            else if (const QRect box = compare(a, n, nullptr).box; !box.isEmpty())
                noise = box.adjusted(-3, -3, 3, 3);
        }
        QImage picture;
        const Difference d = compare(a, b, diffs.isEmpty() ? nullptr : &picture, noise);
        if (d.pixels == 0)
            continue;
        if (d.pixels == d.noisePixels) {
            std::printf("%s: %lld pixels, all inside its noise\n", qPrintable(file), d.pixels);
            continue;
        }
        ++differing;
        std::printf("%s: %lld pixels, max %d, box %d,%d %dx%d%s\n", qPrintable(file), d.pixels - d.noisePixels,
                    d.maxChannel, d.box.x(), d.box.y(), d.box.width(), d.box.height(),
                    d.noisePixels ? qPrintable(QStringLiteral(" (and %1 inside its noise)").arg(d.noisePixels)) : "");
        if (!diffs.isEmpty()) {
            const QString out = QDir(diffs).filePath(file);
            QDir().mkpath(QFileInfo(out).absolutePath());
            picture.save(out);
        }
    }
    std::printf("%d pictures, %d differ, %d missing\n", compared, differing, missing);
    return differing || missing ? 1 : 0;
}
