/*
 * Turns the changelog reply into a Changelog and shows it as a bottom sheet of release cards.
 * Changelog::read checks the reply's status and JSON shape, reads each release object with textOf,
 * and falls back to builtInRelease whenever nothing usable is left, so the sheet always has at
 * least one card. ChangelogSheet builds a fixed header row over a scroll area of cards made by
 * releaseCard. It reports a height that grows with its content but is capped at a share of the
 * view, and paints its own dark background with rounded top corners.
 */
#include "view/screens/menu/changelog_sheet.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/json.h"
#include "tk/navigator.h"
#include "view/components/bottom_sheet/bottom_sheet_header.h"
#include "view/components/look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <boost/json/object.hpp>

namespace {

constexpr int kInset = 18;
constexpr qreal kRadius = 18;
// The sheet's height never exceeds this fraction of the navigator view's height; heightForWidth
// applies the cap.
constexpr qreal kMaxShare = 0.72;
constexpr int kGap = 8;

// Returns the value of `key` in its text form, or an empty string when the key is absent or null.
// `present`, when given, tells that case apart from a value that is itself an empty string, so a
// release sent with an empty category still has hasCategory true.
QString textOf(const boost::json::object &o, const char *key, bool *present = nullptr)
{
    const auto *v = o.if_contains(key);
    const bool has = v && !v->is_null();
    if (present)
        *present = has;
    return has ? tk::json::textForm(*v) : QString();
}

// The gold version badge.
class VersionBadge : public QLabel {
public:
    explicit VersionBadge(const QString &text) : QLabel(text)
    {
        setObjectName(QStringLiteral("releaseVersion"));
        setTextFormat(Qt::PlainText);
        setAccessibleName(text);
        setFont(AppTheme::font(11, QFont::Bold));
        setContentsMargins(8, 3, 8, 3);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    // Paints the gold rounded pill itself, then the text in black inside contentsRect, so the 8 by
    // 3 contents margins set in the constructor become the padding around the version.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ColorResources::gold);
        p.drawRoundedRect(QRectF(rect()), 6, 6);
        p.setPen(Qt::black);
        p.setFont(font());
        tk::bidi::drawText(p, contentsRect(), Qt::AlignCenter, text());
    }
};

// Every server string goes through here as plain text, so markup sent in a title or summary shows
// literally instead of being rendered; the accessible name is the same text.
QLabel *plain(const QString &text, const QString &name, const QColor &color, int size, QFont::Weight weight,
              bool wrap)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    label->setAccessibleName(text);
    look::setTextStyle(label, color, size, weight);
    return label;
}

QWidget *releaseCard(const ChangelogRelease &release)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("releaseCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(new VersionBadge(release.version));
    // A missing or null category reads "RELEASE"; a sent one is upper-cased, so "major" shows as
    // "MAJOR".
    const QString category = release.hasCategory ? release.category.toUpper() : QStringLiteral("RELEASE");
    first->addWidget(plain(category, QStringLiteral("releaseCategory"), ColorResources::gold, 11, QFont::DemiBold, false));
    first->addStretch(1);
    column->addLayout(first);
    column->addSpacing(6);
    column->addWidget(plain(release.title, QStringLiteral("releaseTitle"), Qt::white, 14, QFont::Bold, true));
    // The summary and its spacing are left out when the summary is empty, so the card ends right
    // after its title.
    if (!release.summary.isEmpty()) {
        column->addSpacing(4);
        column->addWidget(plain(release.summary, QStringLiteral("releaseSummary"), QColor(0xCC, 0xCC, 0xCC), 12,
                                QFont::Normal, true));
    }
    return card;
}

} // namespace

ChangelogRelease Changelog::builtInRelease()
{
    return {QStringLiteral("v2.0.0"), QStringLiteral("major"), true,
            QStringLiteral("NORVEX Workspace v2.0 — Unified Role-Adaptive Portal"),
            QStringLiteral("Unified desktop & mobile app for Superadmin, Admin, Staff/Cashier, and Customers with Royal "
                           "Gold branding, POS, Khata, Procurement, Attendance, and VYN AI Copilot.")};
}

Changelog Changelog::read(const ResponseModel &reply)
{
    Changelog out;
    // Any other status, a failed request included, skips parsing and ends in the built-in release
    // with the default version.
    if (reply.statusCode == 200) {
        try {
            // The JSON the request parsed (on a worker when the reply is large), else the text.
            std::shared_ptr<const boost::json::value> value = reply.json;
            if (!value)
                value = std::make_shared<const boost::json::value>(tk::json::parse(reply.responseJson));
            const auto *root = value->if_object();
            const auto *success = root ? root->if_contains("success") : nullptr;
            const auto *data = root ? root->if_contains("data") : nullptr;
            // Only a real boolean true passes, so "success": "true" sent as a string counts as an
            // unusable reply and the version stays "2.0.0".
            if (success && success->is_bool() && success->get_bool() && data && data->is_object()) {
                const auto &d = data->get_object();
                if (const auto *v = d.if_contains("workspace_version"); v && !v->is_null())
                    out.version = tk::json::textForm(*v);
                if (const auto *list = d.if_contains("releases"); list && list->is_array()) {
                    for (const auto &item : list->get_array()) {
                        const auto *o = item.if_object();
                        if (!o)
                            continue;
                        // Fields missing from an item are left empty rather than dropping the
                        // item, so an object with no keys still becomes a card.
                        ChangelogRelease r;
                        r.version = textOf(*o, "version");
                        r.category = textOf(*o, "category", &r.hasCategory);
                        r.title = textOf(*o, "title");
                        r.summary = textOf(*o, "summary");
                        out.releases << r;
                    }
                }
            }
        } catch (const tk::json::ReadError &) {
            // Not JSON: the built-in release below.
        }
    }
    // One check covers every failure path: wrong status, unparsable text, a false "success", and
    // an empty or missing "releases" list all arrive here with no releases.
    if (out.releases.isEmpty())
        out.releases << builtInRelease();
    return out;
}

ChangelogSheet::ChangelogSheet(const Changelog &changelog, QWidget *parent) : QWidget(parent), m_changelog(changelog)
{
    setObjectName(QStringLiteral("changelogSheet"));
    setProperty("overlayMaxWidth", 640);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(kGap);

    m_header = new QWidget;
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto *title = plain(headerText(), QStringLiteral("changelogHeader"), ColorResources::gold, 14, QFont::Bold, false);
    headerRow->addWidget(title, 1);
    auto *close = new BottomSheetCloseButton;
    close->setObjectName(QStringLiteral("changelogClose"));
    headerRow->addWidget(close);
    column->addWidget(m_header);

    m_scroll = look::transparentScrollArea(QStringLiteral("changelogScroll"));
    // Horizontal scrolling is off so the wrapping labels in the cards take the viewport width
    // instead of growing sideways.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget;
    auto *list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    for (const ChangelogRelease &release : m_changelog.releases)
        list->addWidget(releaseCard(release));
    // The trailing stretch keeps the cards packed at the top when the sheet is taller than its
    // list.
    list->addStretch(1);
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
}

QString ChangelogSheet::headerText() const
{
    // The version is appended as stored: "2.0.0" by default, or the text read from
    // "workspace_version".
    return QStringLiteral("What's New • v") + m_changelog.version;
}

int ChangelogSheet::show()
{
    return tk::nav().showOverlay(tk::OverlayKind::BottomSheet, this);
}

// The wanted height is both insets, the header, one gap and the list's height at the inner width.
// For width 560 the list is measured at 524; with a view 800 high the cap is int(800 * 0.72) =
// 576, so a taller result is cut to 576 and the scroll area scrolls the rest. With no view, or one
// of height zero, the cap equals the wanted height and nothing is cut.
int ChangelogSheet::heightForWidth(int width) const
{
    const int inner = width - 2 * kInset;
    const int content = m_list->layout()->hasHeightForWidth() ? m_list->layout()->heightForWidth(inner)
                                                                : m_list->sizeHint().height();
    const int wanted = 2 * kInset + m_header->sizeHint().height() + kGap + content;
    const QWidget *window = tk::nav().view();
    const int cap = window && window->height() > 0 ? int(window->height() * kMaxShare) : wanted;
    return std::min(wanted, cap);
}

QSize ChangelogSheet::sizeHint() const
{
    // 560 wide by default; the height comes from heightForWidth at that width, so the same cap
    // applies.
    return {560, heightForWidth(560)};
}

void ChangelogSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // Only the top corners are rounded: the path starts at the bottom left, runs up the left edge,
    // arcs into the top edge, arcs down into the right edge and closes along the bottom, which
    // stays square.
    QPainterPath path;
    path.moveTo(r.left(), r.bottom() + 1);
    path.lineTo(r.left(), r.top() + kRadius);
    path.arcTo(QRectF(r.left(), r.top(), 2 * kRadius, 2 * kRadius), 180, -90);
    path.lineTo(r.right() + 1 - kRadius, r.top());
    path.arcTo(QRectF(r.right() + 1 - 2 * kRadius, r.top(), 2 * kRadius, 2 * kRadius), 90, -90);
    path.lineTo(r.right() + 1, r.bottom() + 1);
    path.closeSubpath();
    p.fillPath(path, QColor(0x22, 0x22, 0x22));
}
