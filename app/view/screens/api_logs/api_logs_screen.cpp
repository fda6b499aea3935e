/*
 * Builds the diagnostics page: an app bar; a header with server, version, tenant and count texts
 * plus three HeaderButtons; and a body stack whose page 0 is a scrolling list of cards and page 1
 * an empty-state label. rebuild is the single place that reads the ApiClient found in the
 * registry. It rewrites the header texts, syncs the chip to errorsOnly and recreates every card.
 * toggleErrorsOnly and clearLogs change state and then call rebuild. copyLogs exports the whole
 * log whatever the filter shows, and confirms only once the clipboard reads the text back.
 */
#include "view/screens/api_logs/api_logs_screen.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "tk/bidi.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "tk/widgets/flow_layout.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "view/components/custom_app_bar.h"
#include "view/components/look.h"
#include "view/components/snackbar/custom_snackbar.h"
#include "view/components/snackbar/top_snack_bar.h"
#include "view/components/tap_button.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

namespace {

const QColor kBackground(0x12, 0x12, 0x12);
const QColor kCard(0x22, 0x22, 0x22);
const QColor kCardBorder(0x3A, 0x3A, 0x3A);
const QColor kLightGrey(0xB0, 0xB0, 0xB0);
const QColor kChipOff(0x2A, 0x2A, 0x2A);

// The three controls of the header: a chip, a filled button and an outlined one, each an icon
// (optional) and a label, working from the keyboard like any button.
class HeaderButton : public TapButton {
public:
    // Chip is checkable and turns gold when checked. Filled fills with the given colour and uses
    // black ink. Outlined uses the colour for both the border and the ink over a transparent fill.
    enum class Look { Chip, Filled, Outlined };
    HeaderButton(const QString &label, const QString &icon, Look look, const QColor &color)
        : m_icon(icon), m_look(look), m_color(color)
    {
        setText(label);
        setAccessibleName(label);
        setFont(AppTheme::font(13, QFont::DemiBold));
        setCheckable(look == Look::Chip);
    }
    QSize sizeHint() const override
    {
        const int text = fontMetrics().horizontalAdvance(this->text());
        // The width is the text advance plus 28, or plus 52 when there is an icon. For example, a
        // 40 px label gives 68×36 without an icon and 92×36 with one.
        return {text + (m_icon.isEmpty() ? 28 : 52), 36};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel, so the 1 px border falls on whole pixels.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill;
        QColor ink;
        QPen border = Qt::NoPen;
        switch (m_look) {
        case Look::Chip:
            fill = isChecked() ? ColorResources::gold : kChipOff;
            ink = isChecked() ? Qt::black : Qt::white;
            break;
        case Look::Filled:
            fill = m_color;
            ink = Qt::black;
            break;
        case Look::Outlined:
            fill = Qt::transparent;
            ink = m_color;
            border = QPen(m_color, 1);
            break;
        }
        // An opaque fill is darkened to 115 % when pressed or lightened to 110 % on hover. The
        // outlined look's fill is transparent (alpha 0), so it gets a 12 % or 6 % wash of its
        // colour instead.
        if (isDown())
            fill = fill.alpha() ? fill.darker(115) : look::withAlpha(m_color, 0.12);
        else if (underMouse())
            fill = fill.alpha() ? fill.lighter(110) : look::withAlpha(m_color, 0.06);
        p.setPen(border);
        p.setBrush(fill);
        // The chip is a pill, with radius half the height (18 for the 36 px hint). The other two
        // looks use radius 8.
        const qreal radius = m_look == Look::Chip ? box.height() / 2 : 8;
        p.drawRoundedRect(box, radius, radius);
        if (tk::showsFocusRing(this))
            tk::paintFocusRing(p, box, radius, fill);
        int x = 14;
        if (!m_icon.isEmpty()) {
            // visualRect mirrors the 18 px icon box in right-to-left layouts, so the icon stays at
            // the start edge.
            const QRect icon = QStyle::visualRect(layoutDirection(), rect(), QRect(x, (height() - 18) / 2, 18, 18));
            tk::icons::paint(p, icon, m_icon, ink);
            // The text starts 24 px further along, past the 18 px icon and a 6 px gap, so x
            // becomes 38.
            x += 24;
        }
        p.setPen(ink);
        p.setFont(font());
        // The text box runs to 12 px short of the end edge and is mirrored like the icon.
        const QRect textRect = QStyle::visualRect(layoutDirection(), rect(), QRect(x, 0, width() - x - 12, height()));
        tk::bidi::drawText(p, textRect, Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft), text());
    }

private:
    QString m_icon;
    Look m_look;
    QColor m_color;
};

// The status badge: bold small text of the status colour on a 16 % fill of it, a 1 px border.
class StatusBadge : public QLabel {
public:
    // The text, colour, weight and size come from the status. The margins leave 8 px horizontally
    // and 3 px vertically inside the drawn border.
    StatusBadge(const QString &text, const QColor &color) : QLabel(text), m_color(color)
    {
        setObjectName(QStringLiteral("logBadge"));
        setTextFormat(Qt::PlainText);
        setAccessibleName(text);
        look::setTextStyle(this, color, 11, QFont::Bold);
        setContentsMargins(8, 3, 8, 3);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(m_color, 1));
            // Fill at 16 % of the status colour, with the border at full colour.
            p.setBrush(look::withAlpha(m_color, 0.16));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        }
        QLabel::paintEvent(e);
    }

private:
    QColor m_color;
};

// A card's frame: fill 0xFF222222, radius 10, the border grey or red.
class LogCard : public QWidget {
public:
    // failed only picks the border, red against grey. The fill is the same for every card.
    explicit LogCard(bool failed) : m_failed(failed) { setObjectName(QStringLiteral("logCard")); }
    bool failed() const { return m_failed; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_failed ? ColorResources::statusRed : kCardBorder, 1));
        p.setBrush(kCard);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    bool m_failed;
};

// The preview's black box.
class PreviewBox : public QLabel {
public:
    // Selectable and focusable, so a reply preview can be copied with mouse or keyboard. The text
    // is set in the system fixed-width font at 11 px.
    explicit PreviewBox(const QString &text) : QLabel(text)
    {
        setObjectName(QStringLiteral("logPreview"));
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(text);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(11);
        setFont(mono);
        look::setTextColor(this, QColor(0xD0, 0xD0, 0xD0));
        setContentsMargins(10, 8, 10, 8);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        QLabel::paintEvent(e);
    }
};

// Builds a parentless card for one entry: a top row with the status badge and the HH:mm:ss time,
// then the selectable URL, then the preview box only when the entry has one. rebuild inserts the
// returned card into the list.
QWidget *cardFor(const ApiLogEntry &e)
{
    const bool failed = ApiLogsScreen::isFailure(e.statusCode);
    // One failure test picks both the badge colour and, through LogCard, the border.
    const QColor status = failed ? ColorResources::statusRed : ColorResources::statusGreen;
    auto *card = new LogCard(failed);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto *first = new QHBoxLayout;
    first->addWidget(new StatusBadge(ApiLogsScreen::badgeText(e), status));
    first->addStretch(1);
    auto *time = new QLabel(e.time.toString(QStringLiteral("HH:mm:ss")));
    time->setObjectName(QStringLiteral("logTime"));
    time->setTextFormat(Qt::PlainText);
    time->setAccessibleName(time->text());
    look::setTextStyle(time, QColor(0x88, 0x88, 0x88), 11);
    first->addWidget(time);
    column->addLayout(first);
    auto *url = new QLabel(e.url);
    url->setObjectName(QStringLiteral("logUrl"));
    url->setTextFormat(Qt::PlainText);
    url->setWordWrap(true);
    url->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Strong focus lets keyboard users reach the URL to select and copy it.
    url->setFocusPolicy(Qt::StrongFocus);
    url->setAccessibleName(e.url);
    look::setTextStyle(url, ColorResources::gold, 13, QFont::DemiBold);
    column->addWidget(url);
    if (!e.preview.isEmpty())
        column->addWidget(new PreviewBox(e.preview));
    // The accessible name is the badge text, a space, then the URL, so assistive technology hears
    // the status before the address.
    card->setAccessibleName(ApiLogsScreen::badgeText(e) + QLatin1Char(' ') + e.url);
    return card;
}

} // namespace

bool ApiLogsScreen::isFailure(int statusCode)
{
    // For example, 0, 404 and 500 count as failures, while 200 and 302 do not.
    return statusCode == 0 || statusCode >= 400;
}

QString ApiLogsScreen::badgeText(const ApiLogEntry &e)
{
    // For example, method "GET", status 404 and 95 ms give "GET • HTTP 404 (95ms)".
    return e.method + QStringLiteral(" • HTTP ") + QString::number(e.statusCode) + QStringLiteral(" (") +
           QString::number(e.durationMs) + QStringLiteral("ms)");
}

ApiLogsScreen::ApiLogsScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("apiLogsScreen"));
    // May be null. Every use of apiClient in this screen checks it first, and a null client shows
    // as an empty log.
    apiClient = tk::registry().find<ApiClient>();
    // The window role is filled with the dark background, because the screen paints no background
    // of its own.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomAppBar(QStringLiteral("API Diagnostics & Network Logs")));

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("logsHeader"));
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 14, 16, 12);
    headerColumn->setSpacing(6);
    m_server = new QLabel;
    m_server->setObjectName(QStringLiteral("logsServer"));
    m_server->setTextFormat(Qt::PlainText);
    m_server->setWordWrap(true);
    m_server->setTextInteractionFlags(Qt::TextSelectableByMouse);
    look::setTextStyle(m_server, ColorResources::gold, 14, QFont::DemiBold);
    headerColumn->addWidget(m_server);
    m_details = new QLabel;
    m_details->setObjectName(QStringLiteral("logsDetails"));
    m_details->setTextFormat(Qt::PlainText);
    m_details->setWordWrap(true);
    look::setTextStyle(m_details, kLightGrey, 12, QFont::Light);
    headerColumn->addWidget(m_details);
    headerColumn->addSpacing(4);
    auto *controls = new QWidget;
    auto *flow = new tk::FlowLayout(controls, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    auto *chip = new HeaderButton(tk::tr("Errors Only"), QString(), HeaderButton::Look::Chip, ColorResources::gold);
    chip->setObjectName(QStringLiteral("errorsOnlyChip"));
    // Followed by its state: assistive technology toggles the chip without clicking it.
    connect(chip, &QAbstractButton::toggled, this, [this](bool on) {
        if (on != errorsOnly)
            toggleErrorsOnly();
    });
    m_errorsChip = chip;
    auto *copy = new HeaderButton(tk::tr("Copy Logs"), QStringLiteral("content_copy"), HeaderButton::Look::Filled,
                                  ColorResources::gold);
    copy->setObjectName(QStringLiteral("copyLogsButton"));
    connect(copy, &QAbstractButton::clicked, this, [this] { copyLogs(); });
    auto *clear = new HeaderButton(tk::tr("Clear"), QStringLiteral("delete"), HeaderButton::Look::Outlined,
                                   ColorResources::statusRed);
    clear->setObjectName(QStringLiteral("clearLogsButton"));
    // Clearing runs through clearLogs, which empties the client's log and then rebuilds.
    connect(clear, &QAbstractButton::clicked, this, &ApiLogsScreen::clearLogs);
    flow->addWidget(chip);
    flow->addWidget(copy);
    flow->addWidget(clear);
    headerColumn->addWidget(controls);
    column->addWidget(header);

    auto *body = new QWidget;
    // Page 0 holds the scrolling card list and page 1 the empty-state text. The page is picked at
    // the end of rebuild.
    m_body = new QStackedLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroll = look::transparentScrollArea(QStringLiteral("logsScroll"));
    auto *listHost = new QWidget;
    m_list = new QVBoxLayout(listHost);
    m_list->setContentsMargins(16, 4, 16, 16);
    m_list->setSpacing(8);
    // The trailing stretch keeps the cards packed at the top. Cards are inserted ahead of it by
    // index.
    m_list->addStretch(1);
    scroll->setWidget(listHost);
    m_body->addWidget(scroll);
    m_empty = new QLabel;
    m_empty->setObjectName(QStringLiteral("logsEmpty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    look::setTextStyle(m_empty, kLightGrey, 14);
    m_body->addWidget(m_empty);
    column->addWidget(body, 1);

    // Fills the header, the chip state and the list once. errorsOnly starts false, so syncing the
    // chip toggles nothing.
    rebuild();
}

QString ApiLogsScreen::emptyText() const
{
    return errorsOnly ? tk::tr("No HTTP errors recorded in this session.") : tk::tr("No API calls recorded yet.");
}

void ApiLogsScreen::rebuild()
{
    // A value copy of the log. A null client gives an empty list, which reads as "Recorded: 0".
    const QList<ApiLogEntry> logs = apiClient ? apiClient->apiLogs : QList<ApiLogEntry>();
    const tk::SettingsStore *store = apiClient ? apiClient->sharedPreferences : nullptr;
    // Both a missing store and a missing slug give nullopt, which is shown as "(none)".
    const auto slug = store ? store->getString(SettingsKeys::tenantSlug) : std::nullopt;
    m_server->setText(tk::tr("Server: ") + UrlContainer::domainUrl);
    m_server->setAccessibleName(m_server->text());
    const QString dot = QStringLiteral("  •  ");
    m_details->setText(tk::tr("Version: ") + QStringLiteral("v2.0.0") + dot + tk::tr("Tenant: ") +
                       slug.value_or(tk::tr("(none)")) + dot + tk::tr("Recorded: ") + QString::number(logs.size()));
    m_details->setAccessibleName(m_details->text());
    // Keeps the chip in step with errorsOnly when a change comes from toggleErrorsOnly or from
    // outside the chip.
    m_errorsChip->setChecked(errorsOnly);

    look::emptyLayout(m_list, 1);
    int shown = 0;
    for (const ApiLogEntry &entry : logs) {
        // With the filter on, only entries that isFailure accepts become cards.
        if (errorsOnly && !isFailure(entry.statusCode))
            continue;
        QWidget *card = cardFor(entry);
        // Each card goes in at index shown, so cards keep the log's order ahead of the trailing
        // stretch.
        m_list->insertWidget(shown++, card);
        card->show();
    }
    m_empty->setText(emptyText());
    m_empty->setAccessibleName(m_empty->text());
    // The list page is shown only when at least one card passed the filter. For example,
    // errorsOnly with three 200 replies gives the empty page with its errors-only text.
    m_body->setCurrentIndex(shown ? 0 : 1);
}

QStringList ApiLogsScreen::cardBadges() const
{
    QStringList badges;
    // Layout items without a widget, such as the stretch, are skipped. findChild then locates each
    // card's badge by its object name.
    for (int i = 0; i < m_list->count(); ++i)
        if (QWidget *card = m_list->itemAt(i)->widget())
            if (auto *badge = card->findChild<QLabel *>(QStringLiteral("logBadge")))
                badges << badge->text();
    return badges;
}

void ApiLogsScreen::toggleErrorsOnly()
{
    // The flag flips first, so rebuild reads the new value for the filter, the chip and the empty
    // text.
    errorsOnly = !errorsOnly;
    rebuild();
}

void ApiLogsScreen::clearLogs()
{
    if (apiClient)
        apiClient->clearLogs();
    // Rebuilds even without a client, so the header count and the empty page match what is shown.
    rebuild();
}

QCoro::Task<> ApiLogsScreen::copyLogs()
{
    // Taken before any await, because the screen may be deleted while waiting for the clipboard.
    QPointer<ApiLogsScreen> self = this;
    // The whole log, whatever the filter shows.
    const QString text = apiClient ? apiClient->exportLogsText() : QString();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // The notice follows only once the clipboard holds the text.
    if (clipboard->text() != text)
        co_await qCoro(clipboard, &QClipboard::dataChanged, std::chrono::milliseconds(2000));
    // Stops quietly if the screen was deleted during the wait.
    if (!self)
        co_return;
    // Checked again after the wait, which may have timed out. A mismatch shows the generic error
    // snack bar instead of the confirmation.
    if (QGuiApplication::clipboard()->text() == text)
        TopSnackBar::show(tk::tr("Copied"), tk::tr("API logs copied to clipboard."),
                          ColorResources::statusGreen, 3000);
    else
        CustomSnackBar::error({});
}
