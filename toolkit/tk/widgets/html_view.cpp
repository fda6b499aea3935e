#include "tk/widgets/html_view.h"

#include "tk/widgets/focus_ring.h"

#include "tk/widgets/accessible.h"
#include "tk/widgets/html_reducer.h"
#include "tk/widgets/spinners.h"
#include "tk/worker.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFutureWatcher>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSemaphore>
#include <QStyle>
#include <QStyleHintReturnVariant>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QThread>
#include <cmath>
#include <limits>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <ctime>
#endif

namespace tk {

namespace {

// Reducing is linear and stops at the work bound, but a long run of what it leaves out
// (comments, scripts) is still read to its end: past this many characters, on the worker.
constexpr qsizetype kReduceOnWorkerAbove = 256 * 1024;
// Up to this much work a content is built and laid out on the UI thread, at once.
constexpr qint64 kLayOutAtOnce = 4 * 1024;
// How long the UI thread waits for a worker's first layout before the spinner stands in: a
// layout done sooner shows without a spinner's flash.
constexpr int kWaitForWorkerMs = 10;
// The room the spinner takes while the content is prepared.
constexpr int kPreparingHeight = 48;
// The width a content is first laid out at while the view has none yet.
constexpr int kFirstWidth = 300;
// How much of the content a layout step takes before it looks at the clock and the height.
constexpr int kStepCharacters = 2048;
// A content that is too slow to lay out even as plain text is shown up to this.
constexpr qsizetype kPlainTextFallback = 4096;

double threadMilliseconds()
{
#ifdef Q_OS_WIN
    FILETIME creation, exit, kernel, user;
    GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user);
    const auto ticks = [](const FILETIME &t) { return (quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(ticks(kernel) + ticks(user)) / 1e4;
#else
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
#endif
}

HtmlView::LinkOpener &linkOpener()
{
    static HtmlView::LinkOpener opener;
    return opener;
}

// What every resource of the content resolves to: an image becomes a transparent point, a
// style sheet nothing. A valid value keeps the engine from its own fallbacks (decoding data:
// URIs, reading files).
class OfflineDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &) override
    {
        static const QImage blank = [] {
            QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            return image;
        }();
        if (type == QTextDocument::ImageResource)
            return blank;
        return QString();
    }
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

void prepare(QTextDocument *document, const html::Look &look)
{
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    document->setDefaultFont(look.font);
}

// Blocks that set no line height get the look's, before any layout is attached.
void setLineHeights(QTextDocument *document, const html::Look &look)
{
    if (look.lineHeight <= 0)
        return;
    const qreal percent = look.lineHeight * 100;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.lineHeightType() != QTextBlockFormat::SingleHeight)
            continue;
        format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
        QTextCursor(block).setBlockFormat(format);
    }
}

enum class Outcome { Done, Cancelled, TooSlow };

// Lays the document out from the top in steps, looking at `cancel`, the clock and the height
// after each. On a page as tall as the height bound: the engine's layout never ends past 2^23
// pixels on one endless page, on pages it ends; no reduced document reaches the first page's
// end.
Outcome layOutInSteps(QTextDocument *document, qreal width, const std::atomic_bool *cancel, double start,
                      double deadline, qreal &height)
{
    const qreal bound = qreal(html::Bounds().maxHeight);
    document->setPageSize(QSizeF(width, bound));
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const int length = document->characterCount();
    for (int at = 0;; at += kStepCharacters) {
        const QRectF block = layout->blockBoundingRect(document->findBlock(std::min(at, length - 1)));
        if (cancel && cancel->load(std::memory_order_relaxed))
            return Outcome::Cancelled;
        if (threadMilliseconds() - start > deadline || block.bottom() > bound)
            return Outcome::TooSlow;
        if (at >= length)
            break;
    }
    height = layout->documentSize().height();
    return height > bound ? Outcome::TooSlow : Outcome::Done;
}

// A layout made on a worker paints on the UI thread: its lines forget the fonts of the worker,
// which goes on using them for other layouts, and take the UI thread's own when they paint.
void forgetFontsOfThisThread(QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (QTextLayout *layout = block.layout())
            layout->setFont(layout->font());
}

// The text a person reads, without the places of images.
QString readableText(const QTextDocument &document)
{
    QString text = document.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

} // namespace

namespace html {

void DocumentDeleter::operator()(QTextDocument *document) const
{
    if (!document)
        return;
    if (document->thread() == QThread::currentThread())
        delete document;
    else
        document->deleteLater();
}

Layout layOut(const QString &html, const Look &look, qreal width, const std::atomic_bool *cancel, QThread *thread,
              double deadlineMilliseconds)
{
    const double start = threadMilliseconds();
    Layout out;
    out.width = width;
    QString plain;
    if (!look.plain) {
        Document rich(new OfflineDocument);
        prepare(rich.get(), look);
        rich->setDefaultStyleSheet(look.styleSheet);
        rich->setHtml(html);
        setLineHeights(rich.get(), look);
        const Outcome outcome = layOutInSteps(rich.get(), width, cancel, start, deadlineMilliseconds, out.height);
        if (outcome == Outcome::Cancelled) {
            out.cancelled = true;
            return out;
        }
        if (outcome == Outcome::Done)
            out.document = std::move(rich);
        else
            plain = readableText(*rich);
    } else {
        QTextDocument parsed;
        parsed.setHtml(html);
        plain = readableText(parsed);
    }
    if (!out.document) {
        // The text as plain text: a layout of it is linear. If even that runs past the deadline,
        // its beginning.
        out.plain = true;
        for (const bool whole : {true, false}) {
            Document text(new OfflineDocument);
            prepare(text.get(), look);
            text->setPlainText(whole ? plain : plain.left(kPlainTextFallback));
            setLineHeights(text.get(), look);
            const double from = threadMilliseconds();
            const double deadline = whole ? deadlineMilliseconds : std::numeric_limits<double>::infinity();
            const Outcome outcome = layOutInSteps(text.get(), width, cancel, from, deadline, out.height);
            if (outcome == Outcome::Cancelled) {
                out.cancelled = true;
                return out;
            }
            if (outcome == Outcome::Done || !whole) {
                out.document = std::move(text);
                break;
            }
        }
    }
    out.milliseconds = threadMilliseconds() - start;
    if (thread && thread != QThread::currentThread()) {
        forgetFontsOfThisThread(out.document.get());
        out.document->moveToThread(thread);
    }
    return out;
}

} // namespace html

// ---- The widget that paints the document laid out elsewhere.

class HtmlCanvas : public QWidget {
public:
    explicit HtmlCanvas(HtmlView *view);

    QTextDocument *document() const { return m_document; }
    // `sameText`: the document holds the text of the one before, laid out at another width, so
    // the selection and the focused link stay.
    void setDocument(QTextDocument *document, bool sameText);
    const QString &text() const { return m_text; }

    // The selection (the focused link's text, or else what the mouse selected), as positions.
    bool selection(int *start, int *end) const;
    int cursorPosition() const { return m_linkStart >= 0 ? m_linkStart : m_cursor; }
    // Where the characters from `start` up to `end` stand, in the canvas.
    QRect rectOf(int start, int end) const;
    int positionAt(const QPoint &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QString anchorAt(const QPoint &point) const;
    // Focuses the next (or previous) link after the focused one, or after the start of the
    // document (before its end) when none is; false when there is none.
    bool focusLink(bool next);
    void copy() const;
    void selectAll();
    void selectionChanged();
    void showFocusedLink();

    HtmlView *m_view;
    QTextDocument *m_document = nullptr;
    QString m_text;
    int m_linkStart = -1;
    int m_linkEnd = -1;
    int m_anchor = 0;
    int m_cursor = 0;
    bool m_selecting = false;
    QString m_pressedLink;
};

namespace {

// The text as assistive technology reads it: the whole content, its selection (the focused link
// or the mouse's) and where each character stands.
class CanvasAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CanvasAccessible(HtmlCanvas *canvas) : QAccessibleWidget(canvas, QAccessible::StaticText) {}

    HtmlCanvas *canvas() const { return static_cast<HtmlCanvas *>(object()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0)
            canvas()->selection(start, end);
    }
    int selectionCount() const override
    {
        int start, end;
        return canvas()->selection(&start, &end) ? 1 : 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return canvas()->cursorPosition(); }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString &all = canvas()->text();
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return canvas()->text();
        return QAccessibleWidget::text(t);
    }
    int characterCount() const override { return int(canvas()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect local = canvas()->rectOf(offset, offset + 1);
        return local.isValid() ? QRect(canvas()->mapToGlobal(local.topLeft()), local.size()) : QRect();
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return canvas()->positionAt(canvas()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }
};

QAccessibleInterface *canvasFactory(const QString &, QObject *object)
{
    if (auto *canvas = dynamic_cast<HtmlCanvas *>(object))
        return new CanvasAccessible(canvas);
    return nullptr;
}

} // namespace

HtmlCanvas::HtmlCanvas(HtmlView *view) : QWidget(view), m_view(view)
{
    setObjectName(QStringLiteral("htmlViewText"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    tk::adoptAccessible<CanvasAccessible>(this, canvasFactory);
}

void HtmlCanvas::setDocument(QTextDocument *document, bool sameText)
{
    m_document = document;
    if (!sameText) {
        m_text = document ? readableText(*document) : QString();
        m_linkStart = m_linkEnd = -1;
        m_anchor = m_cursor = 0;
        m_selecting = false;
        m_pressedLink.clear();
    }
    update();
}

bool HtmlCanvas::selection(int *start, int *end) const
{
    if (m_linkStart >= 0) {
        *start = m_linkStart;
        *end = m_linkEnd;
        return true;
    }
    *start = std::min(m_anchor, m_cursor);
    *end = std::max(m_anchor, m_cursor);
    return *start != *end;
}

QRect HtmlCanvas::rectOf(int start, int end) const
{
    if (!m_document)
        return {};
    QRectF united;
    for (const int at : {start, std::max(start, end - 1)}) {
        const QTextBlock block = m_document->findBlock(at);
        const QTextLayout *layout = block.layout();
        if (!block.isValid() || !layout)
            continue;
        const QRectF box = m_document->documentLayout()->blockBoundingRect(block);
        const int inside = at - block.position();
        const QTextLine line = layout->lineForTextPosition(inside);
        if (!line.isValid())
            continue;
        const qreal x = line.cursorToX(inside);
        const qreal next = line.cursorToX(std::min(inside + 1, line.textStart() + line.textLength()));
        const QRectF here(box.left() + std::min(x, next), box.top() + line.y(), std::max<qreal>(1, std::abs(next - x)),
                          line.height());
        united = united.isNull() ? here : united.united(here);
    }
    return united.toAlignedRect();
}

int HtmlCanvas::positionAt(const QPoint &point) const
{
    if (!m_document)
        return -1;
    return m_document->documentLayout()->hitTest(point, Qt::FuzzyHit);
}

QString HtmlCanvas::anchorAt(const QPoint &point) const
{
    return m_document ? m_document->documentLayout()->anchorAt(point) : QString();
}

void HtmlCanvas::paintEvent(QPaintEvent *event)
{
    if (!m_document)
        return;
    QPainter painter(this);
    painter.setClipRect(event->rect());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = event->rect();
    context.cursorPosition = -1;
    int start, end;
    if (selection(&start, &end) && (hasFocus() || m_linkStart < 0)) {
        QAbstractTextDocumentLayout::Selection selected;
        selected.cursor = QTextCursor(m_document);
        selected.cursor.setPosition(start);
        selected.cursor.setPosition(end, QTextCursor::KeepAnchor);
        if (m_linkStart >= 0) {
            // The focused link is drawn as QTextBrowser draws it: the style's focus indicator.
            QStyleOption option;
            option.initFrom(this);
            QStyleHintReturnVariant hint;
            style()->styleHint(QStyle::SH_TextControl_FocusIndicatorTextCharFormat, &option, this, &hint);
            selected.format = qvariant_cast<QTextFormat>(hint.variant).toCharFormat();
        } else {
            const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
            selected.format.setBackground(palette().brush(group, QPalette::Highlight));
            selected.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        }
        context.selections.append(selected);
    }
    m_document->documentLayout()->draw(&painter, context);
    // The text with the keyboard's focus has the gold frame of every focused control.
    if (showsFocusRing(this)) {
        painter.setClipping(false);
        paintFocusRing(painter, rect(), 6);
    }
}

void HtmlCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_document) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressedLink = anchorAt(event->position().toPoint());
    m_linkStart = m_linkEnd = -1;
    m_anchor = m_cursor = std::max(0, positionAt(event->position().toPoint()));
    m_selecting = true;
    update();
}

void HtmlCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    setCursor(anchorAt(at).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    const int position = positionAt(at);
    if (position >= 0 && position != m_cursor) {
        m_cursor = position;
        selectionChanged();
    }
}

void HtmlCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    const QString link = anchorAt(event->position().toPoint());
    if (m_anchor == m_cursor && !link.isEmpty() && link == m_pressedLink)
        m_view->openLink(QUrl(link));
    m_pressedLink.clear();
}

void HtmlCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_document)
        return;
    QTextCursor word(m_document);
    word.setPosition(std::max(0, positionAt(event->position().toPoint())));
    word.select(QTextCursor::WordUnderCursor);
    m_linkStart = m_linkEnd = -1;
    m_anchor = word.anchor();
    m_cursor = word.position();
    selectionChanged();
}

void HtmlCanvas::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_linkStart >= 0) {
        QTextCursor at(m_document);
        at.setPosition(m_linkStart + 1);
        m_view->openLink(QUrl(at.charFormat().anchorHref()));
        return;
    }
    // Anything else (arrows, page keys) is the page's: it scrolls.
    QWidget::keyPressEvent(event);
}

void HtmlCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    // The entries QTextBrowser offers, in Qt's own words (and translations).
    QMenu menu(this);
    int start, end;
    QAction *copyText = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this, [this] { copy(); });
    copyText->setEnabled(selection(&start, &end));
    const QString link = anchorAt(event->pos());
    if (!link.isEmpty())
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Copy &Link Location"), this,
                       [link] { QGuiApplication::clipboard()->setText(link); });
    menu.addSeparator();
    menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

void HtmlCanvas::focusOutEvent(QFocusEvent *event)
{
    // Leaving by Tab past the last link (or before the first): coming back starts anew.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        m_linkStart = m_linkEnd = -1;
    update();
    QWidget::focusOutEvent(event);
}

bool HtmlCanvas::focusNextPrevChild(bool next)
{
    if (m_document && focusLink(next))
        return true;
    return QWidget::focusNextPrevChild(next);
}

bool HtmlCanvas::focusLink(bool next)
{
    // Links as runs of fragments with the same target, in the document's order.
    struct Link {
        int start, end;
    };
    std::vector<Link> links;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            const int start = fragment.position();
            const int end = start + fragment.length();
            if (!links.empty() && links.back().end == start) {
                QTextCursor previous(m_document);
                previous.setPosition(links.back().start + 1);
                if (previous.charFormat().anchorHref() == format.anchorHref()) {
                    links.back().end = end;
                    continue;
                }
            }
            links.push_back({start, end});
        }
    }
    const Link *target = nullptr;
    if (next) {
        for (const Link &link : links)
            if (link.start > m_linkStart) {
                target = &link;
                break;
            }
    } else {
        const int before = m_linkStart >= 0 ? m_linkStart : m_document->characterCount();
        for (auto it = links.rbegin(); it != links.rend(); ++it)
            if (it->start < before) {
                target = &*it;
                break;
            }
    }
    if (!target)
        return false;
    m_linkStart = target->start;
    m_linkEnd = target->end;
    m_anchor = m_cursor = m_linkStart;
    showFocusedLink();
    selectionChanged();
    return true;
}

// The page scrolls to the focused link, as it scrolls to a focused widget.
void HtmlCanvas::showFocusedLink()
{
    const QRect link = rectOf(m_linkStart, m_linkEnd);
    for (QWidget *parent = parentWidget(); parent; parent = parent->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(parent);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        const QPoint centre = mapTo(area->widget(), link.center());
        area->ensureVisible(centre.x(), centre.y(), 20, link.height() / 2 + 20);
        return;
    }
}

void HtmlCanvas::copy() const
{
    int start, end;
    if (!m_document || !selection(&start, &end))
        return;
    QTextCursor selected(m_document);
    selected.setPosition(start);
    selected.setPosition(end, QTextCursor::KeepAnchor);
    QGuiApplication::clipboard()->setText(selected.selection().toPlainText());
}

void HtmlCanvas::selectAll()
{
    if (!m_document)
        return;
    m_linkStart = m_linkEnd = -1;
    m_anchor = 0;
    m_cursor = m_document->characterCount() - 1;
    selectionChanged();
}

void HtmlCanvas::selectionChanged()
{
    update();
    if (!QAccessible::isActive())
        return;
    int start, end;
    selection(&start, &end);
    QAccessibleTextSelectionEvent event(this, start, end);
    event.setCursorPosition(cursorPosition());
    QAccessible::updateAccessibility(&event);
}

// ---- The view.

struct HtmlView::Job {
    std::atomic_bool cancel{false};
    // 0 while queued, 1 while a worker runs it, 2 once the worker has left it: a view that goes
    // waits for a job that runs (it uses the fonts, which go with the application), and a job
    // that starts after its view went leaves at once.
    std::atomic_int phase{0};
    QSemaphore left;
    // Released by the worker when its layout is done, for the UI thread's short wait.
    QSemaphore done;
    int width = 0;
    // Whether the worker reduces the content too (a long one).
    bool reduces = false;
    bool taken = false;
    QFutureWatcher<std::shared_ptr<std::pair<html::Reduced, html::Layout>>> *watcher = nullptr;
};

void HtmlView::cancel(const std::shared_ptr<Job> &job, bool wait)
{
    if (!job)
        return;
    job->cancel = true;
    job->taken = true;
    if (wait && job->phase.load() == 1)
        job->left.acquire();
    if (job->watcher) {
        job->watcher->disconnect();
        job->watcher->deleteLater();
        job->watcher = nullptr;
    }
}

namespace {

// A look for a worker: its font rebuilt there from its description, so that no font is shared
// with the UI thread and none is left to destroy after the worker has left the job.
struct LookOnWorker {
    explicit LookOnWorker(const html::Look &look)
        : font(look.font.toString()), styleSheet(look.styleSheet), lineHeight(look.lineHeight), plain(look.plain)
    {
    }
    html::Look make() const
    {
        html::Look look{QFont(), styleSheet, lineHeight, plain};
        look.font.fromString(font);
        return look;
    }
    QString font;
    QString styleSheet;
    qreal lineHeight;
    bool plain;
};

// Runs a job's work on the worker unless it was given up before it started, and tells the
// UI thread when the work and the job are done.
template <class Work>
std::pair<html::Reduced, html::Layout> run(HtmlView::Job &job, Work &&work)
{
    std::pair<html::Reduced, html::Layout> out;
    job.phase.store(1);
    if (!job.cancel.load())
        work(out);
    job.done.release();
    job.phase.store(2);
    job.left.release();
    return out;
}

html::Layout emptyLayout()
{
    html::Layout layout;
    layout.document.reset(new OfflineDocument);
    return layout;
}

} // namespace

HtmlView::HtmlView(QWidget *parent) : QWidget(parent), m_canvas(new HtmlCanvas(this))
{
    setObjectName(QStringLiteral("htmlView"));
    m_spinner = new DotsSpinner(palette().color(QPalette::Text), 28, 1400, this);
    m_spinner->setObjectName(QStringLiteral("htmlViewSpinner"));
    m_spinner->hide();

    m_layout = emptyLayout();
    m_canvas->setDocument(m_layout.document.get(), false);
    // Placed by hand rather than by a layout: a layout of its own would answer the parent
    // layout's height-for-width question in place of heightForWidth() below.
    m_canvas->setGeometry(rect());
    setFocusProxy(m_canvas);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

HtmlView::~HtmlView()
{
    cancel(m_job, true);
    cancel(m_widthJob, true);
}

void HtmlView::setHtml(const QString &html)
{
    m_html = html;
    restart();
    // A content on a worker tells it is shown when it is, also when the worker was done within
    // the short wait before the spinner: only a content laid out here is told here.
    if (!m_job && m_atOnce)
        emit prepared();
}

html::Look HtmlView::look() const
{
    return {baseFont(font(), m_base), styleSheetOf(m_elements), m_base.lineHeight.value_or(0), m_plain};
}

// The content or its look changed: reduced again, and laid out anew.
void HtmlView::restart()
{
    cancel(m_job);
    m_job.reset();
    cancel(m_widthJob);
    m_widthJob.reset();
    m_heights.clear();
    m_other = {};
    m_plain = false;

    QPalette colours = m_canvas->palette();
    colours.setColor(QPalette::Text, m_base.color.value_or(palette().color(QPalette::Text)));
    m_canvas->setPalette(colours);
    m_spinner->setColor(colours.color(QPalette::Text));

    if (m_html.size() > kReduceOnWorkerAbove) {
        m_shown.clear();
        startContent(false);
        return;
    }
    html::Bounds bounds;
    bounds.fontPixels = QFontInfo(look().font).pixelSize();
    const html::Reduced reduced = html::reduce(m_html, bounds);
    m_shown = reduced.html;
    m_cost = reduced.cost;
    m_atOnce = m_cost <= kLayOutAtOnce;
    if (m_atOnce)
        present(layOutHere(width() > 0 && testAttribute(Qt::WA_Resized) ? width() : kFirstWidth), false);
    else
        startContent(true);
}

void HtmlView::startContent(bool reduced)
{
    auto job = std::make_shared<Job>();
    job->width = width() > 0 && testAttribute(Qt::WA_Resized) ? width() : kFirstWidth;
    job->reduces = !reduced;
    const QString input = reduced ? m_shown : m_html;
    html::Bounds bounds;
    bounds.fontPixels = QFontInfo(look().font).pixelSize();
    QThread *ui = thread();
    job->watcher = new QFutureWatcher<std::shared_ptr<std::pair<html::Reduced, html::Layout>>>(this);
    connect(job->watcher, &QFutureWatcherBase::finished, this, [this, job] { finishContent(job); });
    job->watcher->setFuture(onWorker([job, input, reduced, bounds, look = LookOnWorker(this->look()), ui] {
        return run(*job, [&](std::pair<html::Reduced, html::Layout> &out) {
            if (!reduced)
                out.first = html::reduce(input, bounds);
            if (!job->cancel)
                out.second = html::layOut(reduced ? input : out.first.html, look.make(), job->width, &job->cancel, ui);
        });
    }));
    m_job = job;
    // The old content goes at once: it is not what the caller shows any more.
    present(emptyLayout(), false);
    if (job->done.tryAcquire(1, kWaitForWorkerMs)) {
        finishContent(job);
        return;
    }
    m_spinner->show();
    updateGeometry();
}

void HtmlView::finishContent(const std::shared_ptr<Job> &job)
{
    if (job != m_job || job->taken)
        return;
    job->taken = true;
    auto *watcher = job->watcher;
    std::pair<html::Reduced, html::Layout> &out = *watcher->future().result();
    job->watcher = nullptr;
    watcher->disconnect();
    watcher->deleteLater();
    m_job.reset();
    if (job->reduces) {
        m_shown = out.first.html;
        m_cost = out.first.cost;
    }
    m_atOnce = false;
    present(std::move(out.second), false);
    // The view may have changed its width while the content was prepared.
    nextWidth();
    emit prepared();
}

void HtmlView::present(html::Layout layout, bool sameContent)
{
    m_plain = layout.plain;
    const int width = int(layout.width);
    if (width > 0 && !m_heights.contains(width)) {
        ++m_measurements;
        m_heights.insert(width, int(std::ceil(layout.height)));
    }
    m_layout = std::move(layout);
    m_canvas->setDocument(m_layout.document.get(), sameContent);
    m_spinner->setVisible(m_job != nullptr);
    if (!sameContent) {
        const QString text = m_canvas->text().simplified();
        setAccessibleName(text);
        m_canvas->setAccessibleName(text);
    }
    updateGeometry();
}

html::Layout HtmlView::layOutHere(int width) const
{
    return html::layOut(m_shown, look(), width);
}

// A layout at another width than the one shown, kept for when the view gets that width.
void HtmlView::keep(html::Layout layout) const
{
    m_other = std::move(layout);
}

int HtmlView::estimate(int width) const
{
    if (m_layout.width <= 0 || m_layout.height <= 0)
        return kPreparingHeight;
    // The same text reflowed in inverse proportion, until that width is laid out.
    return std::max(1, int(std::ceil(m_layout.height * m_layout.width / width)));
}

// Another width is wanted of a costly content: laid out on a worker, one at a time. What the
// view paints comes first (the width it has, when no layout of that width is at hand), then
// the width last asked about for a height.
void HtmlView::requestWidth(int width) const
{
    m_wantedWidth = width;
    nextWidth();
}

void HtmlView::nextWidth() const
{
    if (m_widthJob || m_job || m_atOnce)
        return;
    int width = 0;
    if (this->width() > 0 && int(m_layout.width) != this->width() &&
        !(m_other.document && int(m_other.width) == this->width()))
        width = this->width();
    else if (m_wantedWidth > 0 && !m_heights.contains(m_wantedWidth))
        width = m_wantedWidth;
    if (width <= 0)
        return;
    auto job = std::make_shared<Job>();
    job->width = width;
    const QString html = m_shown;
    QThread *ui = thread();
    auto *self = const_cast<HtmlView *>(this);
    job->watcher = new QFutureWatcher<std::shared_ptr<std::pair<html::Reduced, html::Layout>>>(self);
    connect(job->watcher, &QFutureWatcherBase::finished, self, [self, job] { self->finishWidth(job); });
    job->watcher->setFuture(onWorker([job, html, look = LookOnWorker(this->look()), ui] {
        return run(*job, [&](std::pair<html::Reduced, html::Layout> &out) {
            out.second = html::layOut(html, look.make(), job->width, &job->cancel, ui);
        });
    }));
    m_widthJob = job;
}

void HtmlView::finishWidth(const std::shared_ptr<Job> &job)
{
    if (job != m_widthJob || job->taken)
        return;
    job->taken = true;
    auto *watcher = job->watcher;
    html::Layout layout = std::move(watcher->future().result()->second);
    job->watcher = nullptr;
    watcher->disconnect();
    watcher->deleteLater();
    m_widthJob.reset();
    if (!layout.cancelled && layout.document) {
        if (job->width == width()) {
            present(std::move(layout), true);
        } else {
            if (!m_heights.contains(job->width))
                ++m_measurements;
            m_heights.insert(job->width, int(std::ceil(layout.height)));
            keep(std::move(layout));
        }
    }
    nextWidth();
    updateGeometry();
}

QString HtmlView::plainText() const
{
    return m_layout.document->toPlainText();
}

void HtmlView::setBaseStyle(const HtmlTextStyle &style)
{
    m_base = style;
    restart();
}

void HtmlView::setElementStyles(const QHash<QString, HtmlTextStyle> &styles)
{
    m_elements = styles;
    restart();
}

const QTextDocument *HtmlView::document() const
{
    return m_layout.document.get();
}

QWidget *HtmlView::textWidget() const
{
    return m_canvas;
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

int HtmlView::heightForWidth(int width) const
{
    if (width <= 0)
        return 0;
    if (m_job)
        return kPreparingHeight;
    if (const auto known = m_heights.constFind(width); known != m_heights.cend())
        return *known;
    if (!m_atOnce) {
        requestWidth(width);
        return estimate(width);
    }
    // Laid out apart so that asking does not disturb what is on screen.
    html::Layout layout = layOutHere(width);
    const int height = int(std::ceil(layout.height));
    ++m_measurements;
    m_heights.insert(width, height);
    keep(std::move(layout));
    return height;
}

QSize HtmlView::sizeHint() const
{
    const int width = m_canvas->width() > 0 ? m_canvas->width() : kFirstWidth;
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
    m_canvas->setGeometry(rect());
    const QSize spinner = m_spinner->sizeHint();
    m_spinner->setGeometry(QRect(QPoint((width() - spinner.width()) / 2, (height() - spinner.height()) / 2), spinner));
    if (event->oldSize().width() == width() || m_job || width() <= 0)
        return;
    if (int(m_layout.width) == width())
        return;
    if (m_other.document && int(m_other.width) == width()) {
        present(std::move(m_other), true);
        m_other = {};
    } else if (m_atOnce) {
        present(layOutHere(width()), true);
    } else {
        nextWidth();
    }
    updateGeometry();
}

void HtmlView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        restart();
    else if (event->type() == QEvent::PaletteChange && !m_base.color) {
        QPalette colours = m_canvas->palette();
        colours.setColor(QPalette::Text, palette().color(QPalette::Text));
        m_canvas->setPalette(colours);
        m_spinner->setColor(colours.color(QPalette::Text));
    }
}

} // namespace tk
