// A card's shadow under a paint: a card as tall as a long task description (560 x 4800) and an
// ordinary one (560 x 160), each painted whole and painted where a caret blinking below it
// exposes a strip (560 x 24), at pixel ratios 1 and 2. Each paint goes the widget's own way
// (QWidget::render with the exposed region as its clip), into a picture of the window's density.
// The floor paints the same region from a ready picture of the whole shadow, drawn before the
// clock starts, and the card's box over it: what a card costs when its shadow is nothing but the
// copy of what shows.
//
//   norvex-bench-shadow [--runs N]    N timed rounds (at least 5; 7 by default) of 20 paints each

#include "core/utils/color_resources.h"
#include "view/components/custom_card.h"
#include "view/components/my_utils.h"

#include "../process_figures.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The floor: the whole shadow drawn once beforehand, copied where the paint exposes it.
class ReadyShadow : public QWidget {
public:
    ReadyShadow(const QSize &size, qreal ratio)
    {
        resize(size);
        m_picture = QImage(size * ratio, QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        p.setRenderHint(QPainter::Antialiasing);
        // Rings in place, not through the shared pictures, so the floor owes nothing to them.
        p.setWorldTransform(QTransform(-1, 0, 0, -1, size.width(), size.height()));
        const BoxShadow s = MyUtils::getCardShadow();
        const QRectF box = QRectF(QRect(QPoint(), size).marginsRemoved(CustomCard::shadowRoom()));
        MyUtils::paintShadow(p, QTransform(-1, 0, 0, -1, size.width(), size.height()).mapRect(box), 8,
                             BoxShadow{s.color, s.spreadRadius, s.blurRadius, -s.offset});
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.drawImage(event->rect(), m_picture, QRectF(QRectF(event->rect()).topLeft() * m_picture.devicePixelRatio(),
                                                     QSizeF(event->rect().size()) * m_picture.devicePixelRatio()));
        // The card's own box, as the card paints it.
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect().marginsRemoved(CustomCard::shadowRoom())).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(0x3A, 0x3A, 0x3A), 1));
        p.setBrush(ColorResources::getScreenBgColor());
        p.drawRoundedRect(box, 8, 8);
    }

private:
    QImage m_picture;
};

// Milliseconds per paint of `widget` over `region`, `paints` times into a picture of `ratio`.
double msPerPaint(QWidget &widget, const QRegion &region, qreal ratio, int paints)
{
    QImage target(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::black);
    widget.render(&target, region.boundingRect().topLeft(), region); // warm: the shared pictures are made here
    const long long start = bench::nowNs();
    for (int i = 0; i < paints; ++i)
        widget.render(&target, region.boundingRect().topLeft(), region);
    return double(bench::nowNs() - start) / 1e6 / paints;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int runs = 7;
    const QStringList args = app.arguments();
    if (const int at = int(args.indexOf(QStringLiteral("--runs"))); at >= 0 && at + 1 < args.size())
        runs = std::max(5, args.at(at + 1).toInt());

    struct Case {
        const char *name;
        QSize size;
        bool strip;
        qreal ratio;
    };
    const std::vector<Case> cases = {
        {"560x4800 whole, ratio 1", {560, 4800}, false, 1}, {"560x4800 strip, ratio 1", {560, 4800}, true, 1},
        {"560x4800 whole, ratio 2", {560, 4800}, false, 2}, {"560x4800 strip, ratio 2", {560, 4800}, true, 2},
        {"560x160 whole, ratio 2", {560, 160}, false, 2},   {"560x160 strip, ratio 2", {560, 160}, true, 2},
    };
    std::printf("card shadow: ms per paint, min / median / max over %d rounds of 20 paints; floor = a ready "
                "picture of the whole shadow copied, and the box\n",
                runs);
    for (const Case &c : cases) {
        CustomCard card(new QWidget);
        card.resize(c.size);
        ReadyShadow floor(c.size, c.ratio);
        const QRegion region = c.strip ? QRegion(0, c.size.height() - 40, c.size.width(), 24)
                                       : QRegion(QRect(QPoint(), c.size));
        std::vector<double> program, ready, ratios;
        for (int r = 0; r < runs; ++r) {
            // Interleaved, so that a busy machine weighs on both alike.
            const double a = msPerPaint(card, region, c.ratio, 20);
            const double b = msPerPaint(floor, region, c.ratio, 20);
            program.push_back(a);
            ready.push_back(b);
            ratios.push_back(bench::ratio(a, b));
        }
        const auto p = bench::spreadOf(program), f = bench::spreadOf(ready), q = bench::spreadOf(ratios);
        std::printf("  %-26s card %8.3f / %8.3f / %8.3f   floor %8.3f / %8.3f / %8.3f   ratio %5.2f (%5.2f to %5.2f)\n",
                    c.name, p.min, p.median, p.max, f.min, f.median, f.max, q.median, q.min, q.max);
    }
    return 0;
}
