// norvex-artwork: renders the brand artwork of this folder (hand-written SVG) into the PNG
// files under assets/images/ that the application ships. Run it after editing an SVG:
//   build/bin/norvex-artwork tools/artwork assets/images
// Each picture keeps its SVG's own size, which is already two to four times the size the
// screens draw it at.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char **argv)
{
    // A renderer needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <svg folder> <png folder>\n", argv[0]);
        return 2;
    }
    const QDir in(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    int failures = 0;
    for (const QString &name : in.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
        QSvgRenderer svg(in.filePath(name));
        if (!svg.isValid()) {
            std::fprintf(stderr, "norvex-artwork: %s is not a valid SVG\n", qPrintable(name));
            ++failures;
            continue;
        }
        QImage image(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            svg.render(&p);
        }
        const QString target = out.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".png"));
        if (!image.convertToFormat(QImage::Format_ARGB32).save(target, "PNG", 9)) {
            std::fprintf(stderr, "norvex-artwork: cannot write %s\n", qPrintable(target));
            ++failures;
            continue;
        }
        std::printf("%s (%dx%d)\n", qPrintable(target), image.width(), image.height());
    }
    return failures ? 1 : 0;
}
