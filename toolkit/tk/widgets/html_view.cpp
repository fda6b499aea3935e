#include "tk/widgets/html_view.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <memory>

namespace tk {

namespace {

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

// The rich-text parser takes an unclosed <link> for an element that holds the rest of the
// content, which then never shows; the style sheets it names are left out anyway.
QString withoutLinkElements(QString html)
{
    static const QRegularExpression link(QStringLiteral(R"(<\s*/?\s*link\b(?:[^>"']|"[^"]*"|'[^']*')*>)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return html.remove(link);
}

void fill(QTextDocument *document, const QString &html, const QString &styleSheet, const HtmlTextStyle &base)
{
    keepOffline(document);
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    document->setDefaultStyleSheet(styleSheet);
    document->setHtml(withoutLinkElements(html));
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

    // Placed by hand rather than by a layout: a layout of its own would answer the parent
    // layout's height-for-width question in place of heightForWidth() below.
    m_browser->setGeometry(rect());
    setFocusProxy(m_browser);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    connect(m_browser, &QTextBrowser::anchorClicked, this, &HtmlView::openLink);
    connect(m_browser->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

void HtmlView::setHtml(const QString &html)
{
    m_html = html;
    render();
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
    m_browser->setFont(baseFont(font(), m_base));
    fill(m_browser->document(), m_html, styleSheetOf(m_elements), m_base);
    const QString text = plainText().simplified();
    setAccessibleName(text);
    m_browser->setAccessibleName(text);
    m_cachedWidth = -1;
    updateGeometry();
}

int HtmlView::heightForWidth(int width) const
{
    if (width <= 0)
        return 0;
    const QTextDocument *shown = m_browser->document();
    if (qFuzzyCompare(shown->textWidth(), qreal(width)))
        return int(std::ceil(shown->size().height()));
    if (width != m_cachedWidth) {
        // Laid out apart so that asking does not disturb what is on screen.
        QTextDocument measure;
        measure.setDefaultFont(m_browser->font());
        fill(&measure, m_html, styleSheetOf(m_elements), m_base);
        measure.setTextWidth(width);
        m_cachedWidth = width;
        m_cachedHeight = int(std::ceil(measure.size().height()));
    }
    return m_cachedHeight;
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
    if (event->oldSize().width() != width())
        updateGeometry();
}

} // namespace tk
