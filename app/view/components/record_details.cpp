/*
 * Builds the widgets of the details pages. Small factory helpers make plain-text labels, spacers
 * and two-widget rows, and the classes use them to lay out headers, caption and value cards, line
 * items, totals and notes. Texts that change with the language or theme are reapplied in callbacks
 * registered with AppTheme::follow. Values from the record arrive through setters that only change
 * label texts. LineItemsCard and TotalsBlock keep their row widgets between calls and rebuild them
 * only when the row count (for totals, each row's object name and space above) changes, so
 * refreshing the same record reuses the same labels.
 */
#include "view/components/record_details.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"
#include "view/components/custom_divider.h"
#include "view/components/look.h"
#include "view/components/record_card.h"
#include "view/components/table_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace details {

// An invalid colour means the current theme's body text, read when the label is made. Callers that
// must track the theme set the colour again later, as FieldPairsCard::retranslate and
// DetailsHeader::set do.
QLabel *label(const QString &objectName, int pixelSize, QFont::Weight weight, const QColor &color)
{
    auto *l = new QLabel;
    l->setObjectName(objectName);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    look::setTextStyle(l, color.isValid() ? color : AppTheme::current().bodyText, pixelSize, weight);
    return l;
}

QHBoxLayout *spreadRow(QWidget *start, QWidget *end)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The four stretches have equal factors and split the free space. With 400 px free, each takes
    // 100: the start widget begins 100 in, the end widget stops 100 before the edge, and 215 lie
    // between them.
    row->addStretch(1);
    row->addWidget(start);
    row->addStretch(1);
    row->addSpacing(15);
    row->addStretch(1);
    row->addWidget(end);
    row->addStretch(1);
    return row;
}

} // namespace details

namespace {

// A row of two widgets with the ends apart.
QHBoxLayout *endsApart(QWidget *start, QWidget *end)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Only the start widget stretches and takes all spare width. The end widget keeps its size
    // hint and is pinned to the trailing side, which is the left in right-to-left layouts. They
    // are always at least 12 px apart.
    row->addWidget(start, 1);
    row->addWidget(end, 0, Qt::AlignTrailing | Qt::AlignVCenter);
    return row;
}

// Only the height is fixed, and it is truncated toward zero, so 7.5 becomes 7; the layout sets the
// width.
QWidget *space(qreal height)
{
    auto *gap = new QWidget;
    gap->setFixedHeight(int(height));
    return gap;
}

// A label whose text stands in a rounded 1 px outline of its colour.
class ChipLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // An empty text gets no outline, so an empty status leaves no bare chip.
        if (!text().isEmpty()) {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(palette().color(QPalette::WindowText), 1));
            // The half-pixel inset puts the 1 px stroke on pixel centres, so it is crisp and the
            // widget's edges do not cut it. The outline is drawn before QLabel paints, so the text
            // lies on top.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

IconText::IconText(const QString &icon, const QColor &textColor, const QString &text, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The icon is gold whatever textColor is; only the text takes the given colour.
    row->addWidget(new tk::IconLabel(icon, ColorResources::gold, 16), 0, Qt::AlignVCenter);
    m_label = details::label(QString(), 11, QFont::Normal, textColor);
    // details::label turns wrapping on; it is turned off here, so the text stays on one line.
    m_label->setWordWrap(false);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    setText(text);
}

void IconText::setText(const QString &text)
{
    m_label->setText(text);
    // The accessible name always matches the shown text.
    setAccessibleName(text);
}

DetailsHeader::DetailsHeader(int titleSize, int statusSize, bool chip, QWidget *parent)
    : QWidget(parent), m_chip(chip)
{
    setObjectName(QStringLiteral("detailsHeader"));
    m_title = details::label(QStringLiteral("detailsTitle"), titleSize, QFont::Medium);
    // The chip choice is fixed at construction; only a ChipLabel draws the outline.
    m_status = chip ? new ChipLabel : new QLabel;
    m_status->setObjectName(QStringLiteral("detailsStatus"));
    m_status->setTextFormat(Qt::PlainText);
    if (chip)
        m_status->setContentsMargins(8, 3, 8, 3);
    look::setTextStyle(m_status, ColorResources::statusBlue, statusSize);
    setLayout(endsApart(m_title, m_status));
}

void DetailsHeader::set(const QString &title, const QString &status, const QColor &statusColor)
{
    m_title->setText(title);
    m_status->setText(status);
    m_status->setVisible(!status.isEmpty());
    // Both colours are set again on every call, so the header follows the theme that is current
    // when set() runs. readableOn adjusts the status colour against the scaffold colour so it
    // stays legible there.
    look::setTextColor(m_title, AppTheme::current().bodyText);
    look::setTextColor(m_status, look::readableOn(statusColor, AppTheme::current().scaffold));
}

FieldPairsCard::FieldPairsCard(const QList<std::pair<QString, QString>> &captions, const QString &objectName,
                               QWidget *parent)
    : CustomCard(nullptr, parent), m_captions(captions)
{
    setObjectName(objectName);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Each pair makes four labels, named by object name, kind, index and end. For objectName
    // "invoiceCard", pair 1's end value is "invoiceCardValue1End". Dividers go only between pairs,
    // so three pairs get two dividers.
    for (int i = 0; i < captions.size(); ++i) {
        if (i > 0)
            column->addWidget(new CustomDivider(10));
        const QString at = QString::number(i);
        QLabel *c1 = details::label(objectName + QStringLiteral("Caption") + at + QStringLiteral("Start"), 11, QFont::Light);
        QLabel *c2 = details::label(objectName + QStringLiteral("Caption") + at + QStringLiteral("End"), 11, QFont::Light);
        QLabel *v1 = details::label(objectName + QStringLiteral("Value") + at + QStringLiteral("Start"), 13);
        QLabel *v2 = details::label(objectName + QStringLiteral("Value") + at + QStringLiteral("End"), 13);
        for (QLabel *end : {c2, v2})
            end->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        column->addLayout(endsApart(c1, c2));
        column->addLayout(endsApart(v1, v2));
        m_captionLabels.push_back({c1, c2});
        m_valueLabels.push_back({v1, v2});
    }
    setChild(content);
    // retranslate is registered here. Apart from that registration, only setCaptions calls it.
    AppTheme::follow(this, [this] { retranslate(); });
}

// Captions are translated from the source strings in m_captions, not from the labels, so running
// it again after a language change gives the new language. All label colours are reapplied in the
// same pass.
void FieldPairsCard::retranslate()
{
    const AppTheme::Data &theme = AppTheme::current();
    for (int i = 0; i < m_captionLabels.size(); ++i) {
        m_captionLabels[i].first->setText(tk::tr(m_captions[i].first));
        m_captionLabels[i].second->setText(tk::tr(m_captions[i].second));
        for (QLabel *l : {m_captionLabels[i].first, m_captionLabels[i].second})
            look::setTextColor(l, RecordCard::secondaryText());
        for (QLabel *l : {m_valueLabels[i].first, m_valueLabels[i].second})
            look::setTextColor(l, theme.bodyText);
    }
}

void FieldPairsCard::setValues(int pair, const QString &start, const QString &end)
{
    // An index outside the pairs is ignored silently.
    if (pair < 0 || pair >= m_valueLabels.size())
        return;
    m_valueLabels[pair].first->setText(start);
    m_valueLabels[pair].second->setText(end);
}

void FieldPairsCard::setCaptions(int pair, const QString &start, const QString &end)
{
    // m_captions has the same size as the label lists, so this check also guards retranslate's
    // indexing.
    if (pair < 0 || pair >= m_captions.size())
        return;
    m_captions[pair] = {start, end};
    retranslate();
}

QLabel *FieldPairsCard::value(int pair, bool end) const
{
    // QList::value gives a default pair for an index out of range, so the result is nullptr there
    // and callers must check it.
    return end ? m_valueLabels.value(pair).second : m_valueLabels.value(pair).first;
}

QLabel *FieldPairsCard::caption(int pair, bool end) const
{
    return end ? m_captionLabels.value(pair).second : m_captionLabels.value(pair).first;
}

LineItemsCard::LineItemsCard(QWidget *parent) : CustomCard(nullptr, parent)
{
    setObjectName(QStringLiteral("lineItemsCard"));
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    setChild(content);
}

void LineItemsCard::setLines(const QList<Line> &lines, const QString &currency)
{
    // Rows are rebuilt only when the number of lines changes: going from 2 to 3 lines replaces
    // every item. With the same count, the existing TableItems get new values. An empty list after
    // some lines empties the card.
    if (lines.size() != m_items.size()) {
        look::emptyLayout(m_column);
        m_items.clear();
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                m_column->addWidget(new CustomDivider(10));
            // The item starts blank; the loop below fills it on this same call.
            auto *item = new TableItem(QString(), QString(), QString(), QString(), QString());
            m_column->addWidget(item);
            m_items.push_back(item);
        }
    }
    for (int i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        m_items[i]->setValues(l.title, l.quantity, l.unitType, l.rate, l.total, currency);
    }
}

TotalsBlock::TotalsBlock(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("totalsBlock"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(0);
}

void TotalsBlock::setRows(const QList<Row> &rows, const Row &closing)
{
    // The closing row is appended so it is always last, at index rows.size().
    QList<Row> all = rows;
    all.push_back(closing);
    // Each row adds an entry such as "tax@8": its object name and space above. Captions and
    // amounts are left out, so new amounts alone cause no rebuild.
    QStringList shape;
    for (const Row &row : all)
        shape << row.objectName + QLatin1Char('@') + QString::number(row.spaceAbove);
    // Equal shapes mean the same number of rows in the same order, so the labels from the last
    // build are reused.
    if (shape != m_shape) {
        m_shape = shape;
        build(all);
    }
    const AppTheme::Data &theme = AppTheme::current();
    // m_rows holds one entry per element of `all`, because the shape has one entry per row and
    // build() ran on a list of the same shape.
    for (int i = 0; i < all.size(); ++i) {
        m_rows[i].first->setText(all[i].caption);
        m_rows[i].second->setText(all[i].amount);
        look::setTextColor(m_rows[i].first, theme.bodyText);
        look::setTextColor(m_rows[i].second, theme.bodyText);
    }
}

// Clearing the shape only makes the next setRows rebuild with the new sizes; nothing on screen
// changes until then.
void TotalsBlock::setClosingEmphasis(bool emphasis)
{
    if (emphasis == m_emphasis)
        return;
    m_emphasis = emphasis;
    m_shape.clear();
}

void TotalsBlock::build(const QList<Row> &rows)
{
    // Row widgets go through deleteLater, while the layout items taken out below are deleted at
    // once. takeAt hands over the item, not its widget.
    for (QWidget *part : m_parts)
        part->deleteLater();
    m_parts.clear();
    m_rows.clear();
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    for (int i = 0; i < rows.size(); ++i) {
        const bool closing = i == rows.size() - 1;
        // Only the closing row can be large, and only while emphasis is on.
        const bool large = closing && m_emphasis;
        // The closing row gets the divider instead of a gap, so its spaceAbove is never used.
        // Other rows get a gap only when spaceAbove is above 0.
        if (closing) {
            auto *divider = new CustomDivider(10);
            m_column->addWidget(divider);
            m_parts.push_back(divider);
        } else if (rows[i].spaceAbove > 0) {
            QWidget *gap = space(rows[i].spaceAbove);
            m_column->addWidget(gap);
            m_parts.push_back(gap);
        }
        auto *row = new QWidget;
        row->setObjectName(rows[i].objectName);
        QLabel *caption = details::label(rows[i].objectName + QStringLiteral("Caption"), large ? 14 : 13,
                                         large ? QFont::Normal : QFont::Light);
        QLabel *amount = details::label(rows[i].objectName + QStringLiteral("Amount"), large ? 14 : 13,
                                        large ? QFont::Medium : QFont::Normal);
        amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        row->setLayout(endsApart(caption, amount));
        m_column->addWidget(row);
        m_parts.push_back(row);
        m_rows.push_back({caption, amount});
    }
}

// Read back from the labels, so it reports exactly what is on screen, closing row last.
QList<std::pair<QString, QString>> TotalsBlock::shown() const
{
    QList<std::pair<QString, QString>> out;
    for (const auto &[caption, amount] : m_rows)
        out.push_back({caption->text(), amount->text()});
    return out;
}

NoteCard::NoteCard(const QString &caption, QWidget *parent) : CustomCard(nullptr, parent), m_caption(caption)
{
    setObjectName(QStringLiteral("noteCard"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_captionLabel = details::label(QStringLiteral("noteCaption"), 15, QFont::DemiBold);
    m_note = details::label(QStringLiteral("noteText"), 11, QFont::Light);
    column->addWidget(m_captionLabel);
    column->addWidget(new CustomDivider(5));
    column->addWidget(m_note);
    setChild(content);
    // The caption is translated from m_caption and restyled with the theme's large body text. The
    // note text set by setNote is left as it is; only its colour follows the theme.
    AppTheme::follow(this, [this] {
        const AppTheme::Data &theme = AppTheme::current();
        m_captionLabel->setText(tk::tr(m_caption));
        look::setTextStyle(m_captionLabel, theme.bodyLarge.color, theme.bodyLarge.pixelSize, theme.bodyLarge.weight);
        look::setTextColor(m_note, theme.bodyText);
    });
}

void NoteCard::setNote(const std::optional<QString> &note, const QString &fallback)
{
    // The fallback is used only when no note is present: an empty string that is present shows as
    // empty, not as the fallback.
    m_note->setText(note.value_or(fallback));
}

// Returns the holder widget with the 10 px margins. The optional out pointer receives the heading
// label itself, for callers that must reach it.
QWidget *sectionHeading(const QString &text, const QString &objectName, QLabel **label)
{
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 10, 0, 10);
    QLabel *heading = details::label(objectName, 14, QFont::Medium, ColorResources::gold);
    column->addWidget(heading);
    // The source text is captured by value, so every retranslation starts again from the
    // untranslated text.
    AppTheme::follow(heading, [heading, text] { heading->setText(tk::tr(text)); });
    if (label)
        *label = heading;
    return holder;
}
