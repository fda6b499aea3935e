// Status colours on the dark cards: a colour made for light surfaces (the near-black of "To Do",
// "Low" and "Closed") still fills what it fills, while its text and outline take a tone of it
// that reads on the card; the colours that read there already stay as they are.

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "data/model/ticket/tickets_model.h"
#include "support/test_support.h"
#include "view/components/look.h"
#include "view/components/record_details.h"
#include "view/components/record_card.h"
#include "view/screens/task/task_card.h"
#include "view/screens/task/task_details_bottom_sheet.h"
#include "view/screens/task/task_look.h"
#include "view/screens/task/task_widgets.h"
#include "view/screens/ticket/ticket_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <functional>

namespace {

const QColor kNearBlack = ColorResources::statusNearBlack;

// The most contrast any pixel of `area` has against `surface`: the cores of the text's strokes
// and of the outline. Thin strokes never cover a whole pixel, so they read somewhat below their
// ink (which the table above holds at 4.5:1); the near-black drew them at about 1.1:1.
qreal inkContrast(const QImage &image, const QRect &area, const QColor &surface)
{
    qreal most = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, look::contrast(image.pixelColor(x, y), surface));
    return most;
}

// A widget on a panel of `surface`, as it stands on a card or the page.
QImage on(const QColor &surface, QWidget *widget, QRect *where)
{
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette p = panel.palette();
    p.setColor(QPalette::Window, surface);
    panel.setPalette(p);
    auto *row = new QHBoxLayout(&panel);
    row->setContentsMargins(10, 10, 10, 10);
    row->addWidget(widget);
    // Without the focus ring, which reads on any card.
    widget->setFocusPolicy(Qt::NoFocus);
    panel.adjustSize();
    panel.show();
    QCoreApplication::processEvents();
    *where = widget->geometry().adjusted(2, 2, -2, -2);
    const QImage image = panel.grab().toImage();
    widget->setParent(nullptr);
    return image;
}

struct Drawn {
    QImage image;
    QRect label;    // where only the chip's text and outline are
    QPoint fill;    // a pixel the status colour fills, or null
    QColor surface; // what the chip stands on
};

Drawn ticketClosed()
{
    Ticket ticket;
    ticket.id = QStringLiteral("4");
    ticket.title = QStringLiteral("Printer");
    ticket.status = QStringLiteral("closed");
    TicketCard card(ticket);
    card.resize(420, card.sizeHint().height());
    const QImage image = card.grab().toImage();
    const int pad = RecordCard::padding;
    return {image, QRect(card.width() - pad - 36, pad, 36, 18), QPoint(2, card.height() / 2), AppTheme::current().card};
}

Drawn taskToDo()
{
    Task task;
    task.id = QStringLiteral("1");
    task.title = QStringLiteral("Plan");
    task.statusId = QStringLiteral("1");
    task.statusTitle = QStringLiteral("to do");
    const TaskCard card(std::make_shared<const Task>(task));
    const int height = card.heightForWidth(420);
    QImage image(420, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(AppTheme::current().scaffold);
    QPainter p(&image);
    card.paint(p, image.rect(), {});
    p.end();
    return {image, QRect(420 - 14 - 34, 12, 34, 18), QPoint(3, height / 2), AppTheme::current().card};
}

Drawn priorityLow()
{
    auto *chip = new PriorityChip;
    chip->setChip(QStringLiteral("Low"), TaskDetailsBottomSheet::priorityColor(QStringLiteral("1")));
    QRect where;
    const QImage image = on(AppTheme::current().card, chip, &where);
    delete chip;
    return {image, where, {}, AppTheme::current().card};
}

Drawn inspectorToDo()
{
    auto *chip = new StatusChip(1, QStringLiteral("To Do"), ColorResources::taskStatusColor(QStringLiteral("1")));
    QRect where;
    const QImage image = on(AppTheme::current().card, chip, &where);
    delete chip;
    return {image, where, {}, AppTheme::current().card};
}

// The status beside a ticket's title on its details page, on the page itself.
Drawn ticketDetailsClosed()
{
    auto *header = new DetailsHeader;
    header->set(QStringLiteral("Printer"), QStringLiteral("Closed"),
                ColorResources::ticketStatusColor(QStringLiteral("closed")));
    QRect where;
    const QImage image = on(AppTheme::current().scaffold, header, &where);
    const QRect status = header->status()->geometry().translated(where.topLeft() - QPoint(2, 2));
    delete header;
    return {image, status, {}, AppTheme::current().scaffold};
}

} // namespace

class StatusChipsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { AppTheme::apply(false); }

    void aToneThatHidesOnItsSurfaceIsLightenedUntilItReads_data()
    {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("surface");
        QTest::addColumn<bool>("kept");
        QTest::newRow("near-black on the light theme's card") << kNearBlack << QColor(0x22, 0x22, 0x22) << false;
        QTest::newRow("near-black on the dark theme's card") << kNearBlack << QColor(0x1E, 0x1E, 0x1E) << false;
        QTest::newRow("near-black on a selected task card") << kNearBlack << TaskLook::selectedFill << false;
        QTest::newRow("near-black on the dark page") << kNearBlack << QColor(0x12, 0x12, 0x12) << false;
        QTest::newRow("a dark blue on the card keeps its hue") << QColor(0x0A, 0x10, 0x30) << QColor(0x22, 0x22, 0x22)
                                                             << false;
        QTest::newRow("gold on the card") << ColorResources::gold << QColor(0x22, 0x22, 0x22) << true;
        // Lighter than the card: drawn as given, even a little under 4.5:1.
        QTest::newRow("status blue on the light card") << ColorResources::statusBlue << QColor(0x22, 0x22, 0x22) << true;
        QTest::newRow("status red on the light card") << ColorResources::statusRed << QColor(0x22, 0x22, 0x22) << true;
        QTest::newRow("near-black on white") << kNearBlack << QColor(Qt::white) << true;
    }
    void aToneThatHidesOnItsSurfaceIsLightenedUntilItReads()
    {
        QFETCH(QColor, ink);
        QFETCH(QColor, surface);
        QFETCH(bool, kept);
        const QColor tone = look::readableOn(ink, surface);
        if (kept) {
            QCOMPARE(tone, ink);
            return;
        }
        // Readable, and no lighter than it takes: the chip still shows its own colour.
        const qreal read = look::contrast(tone, surface);
        QVERIFY2(read >= 4.5 && read < 4.7, qPrintable(QStringLiteral("%1 at %2:1").arg(tone.name()).arg(read)));
        QCOMPARE(tone.hslHue(), ink.hslHue());
        QVERIFY(std::abs(tone.hslSaturation() - ink.hslSaturation()) <= 3);
    }

    void theNearBlackChipsReadOnTheirCard_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("chip");
        const char *names[] = {"the ticket status \"Closed\"", "the task card's \"To Do\"", "the priority \"Low\"",
                               "the inspector's \"To Do\"", "the ticket page's \"Closed\""};
        for (const bool dark : {false, true})
            for (int chip = 0; chip < 5; ++chip)
                QTest::addRow("%s, %s", names[chip], dark ? "dark" : "light") << dark << chip;
    }
    void theNearBlackChipsReadOnTheirCard()
    {
        QFETCH(bool, dark);
        QFETCH(int, chip);
        testing::World world;
        AppTheme::apply(dark);
        const std::function<Drawn()> draw[] = {ticketClosed, taskToDo, priorityLow, inspectorToDo, ticketDetailsClosed};
        const Drawn drawn = draw[chip]();
        const qreal read = inkContrast(drawn.image, drawn.label, drawn.surface);
        QVERIFY2(read >= 3.5, qPrintable(QStringLiteral("%1:1").arg(read, 0, 'f', 2)));
        // What the colour fills keeps it: the card's status edge.
        if (!drawn.fill.isNull())
            QCOMPARE(drawn.image.pixelColor(drawn.fill).rgb(), kNearBlack.rgb());
    }
};

QTEST_MAIN(StatusChipsTest)
#include "test_status_chips.moc"
