#include "tk/widgets/html_view.h"

#include "tk/widgets/html_reducer.h"
#include "tk/widgets/spinners.h"
#include "tk/worker.h"

#include <QAbstractTextDocumentLayout>
#include <QFutureWatcher>
#include <QImage>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <memory>

namespace tk {

namespace {

// Reducing is linear and stops at the work bound, but a long run of what it leaves out
// (comments, scripts) is still read to its end: past this many characters, on the worker.
constexpr qsizetype kReduceOnWorkerAbove = 256 * 1024;
// Up to this much work a width is laid out at once when its height is asked for.
constexpr qint64 kLayOutAtOnce = 16 * 1024;
// The room the spinner takes while the content is prepared.
constexpr int kPreparingHeight = 48;

HtmlView::LinkOpener &linkOpener()
{
    static HtmlView::LinkOpener opener;
    return opener;
}

// What every resource of the content resolves to. A valid value keeps the document from its
// own fallbacks (reading local files); an image becomes a transparent point, a style sheet
// nothing.
QVariant nothingLoaded()
{
    static const QImage blank = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }();
    return blank;
}

void keepOffline(QTextDocument *document)
{
    document->setResourceProvider([](const QUrl &) { return nothingLoaded(); });
}

class OfflineBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // Never reached while the document's provider answers; kept so that no path of the
    // browser reads a file for a resource.
    QVariant loadResource(int, const QUrl &) override { return nothingLoaded(); }
};

bool isElementName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    return pattern.match(name).hasMatch();
}

QString declarations(const HtmlTextStyle &style)
{
    QString css;
    if (style.color && style.color->isValid())
        css += QStringLiteral("color: %1; ").arg(style.color->name(QColor::HexRgb));
    if (style.weight)
        css += QStringLiteral("font-weight: %1; ").arg(int(*style.weight));
    if (style.pixelSize && *style.pixelSize > 0)
        css += QStringLiteral("font-size: %1px; ").arg(*style.pixelSize);
    return css;
}

QString styleSheetOf(const QHash<QString, HtmlTextStyle> &elements)
{
    QStringList names = elements.keys();
    names.sort();
    QString css;
    for (const QString &name : names) {
        const QString body = declarations(elements.value(name));
        if (isElementName(name) && !body.isEmpty())
            css += name + QStringLiteral(" { ") + body + QStringLiteral("}\n");
    }
    return css;
}

QFont baseFont(QFont font, const HtmlTextStyle &style)
{
    if (style.weight)
        font.setWeight(*style.weight);
    if (style.pixelSize && *style.pixelSize > 0)
        font.setPixelSize(int(std::lround(*style.pixelSize)));
    return font;
}

// Filled before any layout is attached, so that neither parsing nor the line heights lay
// anything out.
void fill(QTextDocument *document, const QString &html, const QString &styleSheet, const HtmlTextStyle &base)
{
    keepOffline(document);
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    document->setDefaultStyleSheet(styleSheet);
    document->setHtml(html);
    if (!base.lineHeight || *base.lineHeight <= 0)
        return;
    const qreal percent = *base.lineHeight * 100;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.lineHeightType() != QTextBlockFormat::SingleHeight)
            continue;
        format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
        QTextCursor(block).setBlockFormat(format);
    }
}

// The layout goes from the top, so it has reached the end once the last block has lines.
bool laidOutWhole(const QTextDocument *document)
{
    const QTextLayout *last = document->lastBlock().layout();
    return last && last->lineCount() > 0;
}

using Reduction = QFutureWatcher<std::shared_ptr<html::Reduced>>;

} // namespace

HtmlView::HtmlView(QWidget *parent) : QWidget(parent), m_browser(new OfflineBrowser(this))
{
    setObjectName(QStringLiteral("htmlView"));
    m_browser->setObjectName(QStringLiteral("htmlViewText"));
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    m_browser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_browser->viewport()->setAutoFillBackground(false);
    QPalette palette = m_browser->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_browser->setPalette(palette);
    keepOffline(m_browser->document());
    m_browser->document()->setDocumentMargin(0);

    m_spinner = new DotsSpinner(palette.color(QPalette::Text), 28, 1400, this);
    m_spinner->setObjectName(QStringLiteral("htmlViewSpinner"));
    m_spinner->hide();

    // Placed by hand rather than by a layout: a layout of its own would answer the parent
    // layout's height-for-width question in place of heightForWidth() below.
    m_browser->setGeometry(rect());
    setFocusProxy(m_browser);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    connect(m_browser, &QTextBrowser::anchorClicked, this, &HtmlView::openLink);
}

void HtmlView::setHtml(const QString &html)
{
    m_html = html;
    ++m_generation;
    if (m_pending) {
        m_pending->deleteLater();
        m_pending = nullptr;
    }
    if (html.size() <= kReduceOnWorkerAbove) {
        html::Reduced reduced = html::reduce(html);
        present(reduced.html, reduced.cost);
        return;
    }
    auto *reduction = new Reduction(this);
    m_pending = reduction;
    // The old content goes at once: it is not what the caller shows any more.
    present(QString(), 0);
    m_spinner->show();
    updateGeometry();
    connect(reduction, &Reduction::finished, this, [this, reduction, generation = m_generation] {
        reduction->deleteLater();
        if (generation != m_generation)
            return;
        m_pending = nullptr;
        m_spinner->hide();
        const std::shared_ptr<html::Reduced> reduced = reduction->result();
        present(reduced->html, reduced->cost);
    });
    reduction->setFuture(onWorker([html] { return html::reduce(html); }));
}

void HtmlView::present(const QString &shown, qint64 cost)
{
    m_shown = shown;
    m_cost = cost;
    render();
    if (!m_pending)
        emit prepared();
}

QString HtmlView::plainText() const
{
    return m_browser->document()->toPlainText();
}

void HtmlView::setBaseStyle(const HtmlTextStyle &style)
{
    m_base = style;
    render();
}

void HtmlView::setElementStyles(const QHash<QString, HtmlTextStyle> &styles)
{
    m_elements = styles;
    render();
}

const QTextDocument *HtmlView::document() const
{
    return m_browser->document();
}

bool HtmlView::isOpenable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

void HtmlView::setLinkOpener(LinkOpener opener)
{
    linkOpener() = std::move(opener);
}

void HtmlView::openLink(const QUrl &url)
{
    if (!isOpenable(url) || !linkOpener())
        return;
    linkOpener()(url);
    emit linkOpened(url);
}

void HtmlView::render()
{
    QPalette palette = m_browser->palette();
    palette.setColor(QPalette::Text, m_base.color.value_or(this->palette().color(QPalette::Text)));
    m_browser->setPalette(palette);
    m_spinner->setColor(palette.color(QPalette::Text));

    const QFont font = baseFont(this->font(), m_base);
    auto *document = new QTextDocument(m_browser);
    document->setDefaultFont(font);
    fill(document, m_shown, styleSheetOf(m_elements), m_base);
    m_measure.reset();
    m_heights.clear();
    m_progress = 0;

    // The browser lays out at once what its height shows; a large content starts from a
    // browser one line high and is laid out from there in steps.
    if (m_cost > kLayOutAtOnce)
        m_browser->resize(m_browser->width(), 1);
    // Followed from before the browser has it: the browser lays its first part out at once.
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this, document](const QSizeF &size) { followLayout(document, size); });
    // The browser's first document is its own and goes with the change; the later ones are ours.
    QTextDocument *previous = m_browser->document();
    const bool ours = previous->parent() == m_browser;
    m_browser->setDocument(document);
    if (ours)
        delete previous;
    // Set after the document, which already has this font: a change of the browser's font lays
    // its document out again.
    if (m_browser->font() != font)
        m_browser->setFont(font);
    m_browser->setGeometry(rect());

    const QString text = plainText().simplified();
    setAccessibleName(text);
    m_browser->setAccessibleName(text);
    updateGeometry();
}

void HtmlView::followLayout(const QTextDocument *document, const QSizeF &size)
{
    m_progress = int(std::ceil(size.height()));
    if (m_cost > kLayOutAtOnce && document->textWidth() > 0 && laidOutWhole(document))
        m_heights.insert(int(document->textWidth()), m_progress);
    updateGeometry();
}

int HtmlView::heightForWidth(int width) const
{
    if (width <= 0)
        return 0;
    if (m_pending)
        return kPreparingHeight;
    if (const auto known = m_heights.constFind(width); known != m_heights.cend())
        return *known;
    const QTextDocument *shown = m_browser->document();
    const bool onScreen = qFuzzyCompare(shown->textWidth(), qreal(width));
    if (m_cost > kLayOutAtOnce) {
        // Laid out by the browser in steps: the height so far, or for another width the same
        // text reflowed in inverse proportion, until the browser is given that width.
        if (onScreen || shown->textWidth() <= 0)
            return m_progress;
        return int(m_progress * shown->textWidth() / width);
    }
    int height;
    if (onScreen) {
        height = int(std::ceil(shown->size().height()));
    } else {
        // Laid out apart so that asking does not disturb what is on screen.
        if (!m_measure) {
            m_measure.reset(shown->clone());
            keepOffline(m_measure.get());
        }
        m_measure->setTextWidth(width);
        height = int(std::ceil(m_measure->size().height()));
    }
    ++m_measurements;
    m_heights.insert(width, height);
    return height;
}

QSize HtmlView::sizeHint() const
{
    const int width = m_browser->width() > 0 ? m_browser->width() : 300;
    return {width, heightForWidth(width)};
}

QSize HtmlView::minimumSizeHint() const
{
    // The content's height at the width the view has: layouts that do not ask for the height
    // for a width (grids of fixed rows) still give the whole content its room.
    return {0, width() > 0 ? heightForWidth(width()) : 0};
}

void HtmlView::resizeEvent(QResizeEvent *event)
{
    m_browser->setGeometry(rect());
    const QSize spinner = m_spinner->sizeHint();
    m_spinner->setGeometry(QRect(QPoint((width() - spinner.width()) / 2, (height() - spinner.height()) / 2), spinner));
    if (event->oldSize().width() != width())
        updateGeometry();
}

} // namespace tk
