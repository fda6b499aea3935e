#pragma once
// The one view for HTML that comes from the server (contract content, task descriptions, the
// privacy page). The server's HTML is outside input, so the view is strictly offline:
//
//  - nothing is loaded from the network or the disk: remote and local images, style sheets
//    (<link>, @import), data: URIs and every other resource are left out (an image leaves an
//    empty, transparent place);
//  - no script runs (the rich-text engine has none);
//  - a link opens in the system browser, through the link opener the application installs,
//    only when it is an http or https link with a host or a mailto link with an address;
//    every other link (javascript:, file:, relative, ...) does nothing.
//
// The text takes the view's palette and font unless the caller gives a base style; element
// styles restyle elements by name, as a style sheet would:
//
//     auto *view = new tk::HtmlView;
//     view->setBaseStyle({.color = Qt::white, .lineHeight = 1.4});
//     view->setElementStyles({{"h2", {.color = gold, .weight = QFont::Bold}},
//                             {"strong", {.color = amber}}});
//     view->setHtml(task.description);
//
// The view grows to the height of its content (height for width) and has no scroll bar of its
// own: callers place it in their scrolling page. Its accessible name is the content's text and
// it offers that text to assistive technology; Tab moves through the links and Enter opens the
// focused one; the mouse selects text, which Ctrl+C copies.
//
// No document can hold the UI thread. Before the rich-text engine sees the content it is
// reduced to what the engine lays out in bounded time and room (tk/widgets/html_reducer.h):
// nesting, spans and every number that multiplies the engine's work are bounded, and a document
// over 64 Ki units of the engine's work (64 KiB of plain text, less where markup, tables or
// other scripts cost more), or whose height could pass 4 Mi pixels at some width, is shown up to
// its last element that fits, then "…". The engine then works away from the UI thread: a
// content of more than 4 Ki units (or over 256 Ki characters before reduction) is reduced,
// built and laid out on a worker while a spinner stands in for it (isPreparing(); the UI
// thread waits 10 ms first, so that a quick layout shows without the spinner's flash), and
// every other width it is given or asked a height for is laid out on a worker too, one at a
// time, the width the view has first; until then the height on screen, reflowed in inverse
// proportion, stands in, and the layout on screen stays. The UI thread only paints what is
// exposed. Smaller contents are laid out at once. A layout that runs past 1.5 s of its thread's
// time, or past the height bound, shows the content as plain text instead (isPlainText()). Each
// width is laid out once and its height kept; the layout on screen and one other are kept.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QTextDocument;
class QThread;

namespace tk {

class Spinner;

namespace html {

// How long a layout may take, in milliseconds of its thread's time, before the content is laid
// out as plain text.
constexpr double kDeadlineMilliseconds = 1500;

// What a document is laid out with besides its own markup.
struct Look {
    QFont font;
    // By element name, as the caller's element styles give it.
    QString styleSheet;
    // A multiple of the natural line height for the blocks that set none; 0 for none.
    qreal lineHeight = 0;
    // The text laid out as plain text (its rich layout ran past the deadline before).
    bool plain = false;
};

// Deletes a document on its own thread: one handed to the UI thread may lose its last owner on
// a worker.
struct DocumentDeleter {
    void operator()(QTextDocument *document) const;
};
using Document = std::unique_ptr<QTextDocument, DocumentDeleter>;

struct Layout {
    Document document;
    qreal width = 0;
    qreal height = 0;
    // The rich layout ran past the deadline or the height bound: the text is laid out plain.
    bool plain = false;
    // The layout was given up because `cancel` was set; no document.
    bool cancelled = false;
    // This thread's time the building and layout took.
    double milliseconds = 0;
};

// Builds `html` (already reduced) into a document that loads no resource and lays it out at
// `width`, in steps that look at `cancel`. Safe on any thread (fonts and the text engine are;
// no pixmap is made): the document belongs to `thread` when done, the calling thread's when null.
Layout layOut(const QString &html, const Look &look, qreal width, const std::atomic_bool *cancel = nullptr,
              QThread *thread = nullptr, double deadlineMilliseconds = kDeadlineMilliseconds);

} // namespace html

struct HtmlTextStyle {
    std::optional<QColor> color = std::nullopt;
    std::optional<QFont::Weight> weight = std::nullopt;
    std::optional<qreal> pixelSize = std::nullopt;
    // A multiple of the line's natural height (1.4); base style only.
    std::optional<qreal> lineHeight = std::nullopt;
};

class HtmlCanvas;

class HtmlView : public QWidget {
    Q_OBJECT
public:
    using LinkOpener = std::function<void(const QUrl &)>;

    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    void setHtml(const QString &html);
    QString html() const { return m_html; }
    // What the engine was given: the content within the bounds above.
    QString shownHtml() const { return m_shown; }
    // Whether the content is still being prepared on a worker.
    bool isPreparing() const { return m_job != nullptr; }
    // Whether the content is shown as plain text: its layout ran past the deadline.
    bool isPlainText() const { return m_plain; }
    // The content as a person reads it.
    QString plainText() const;

    void setBaseStyle(const HtmlTextStyle &style);
    // Element name ("h2", "strong") to its style; names that are not plain element names are
    // ignored.
    void setElementStyles(const QHash<QString, HtmlTextStyle> &styles);

    // The document as laid out and shown (read it, do not change it); never null.
    const QTextDocument *document() const;
    // The widget that shows the text, takes the focus and the clicks.
    QWidget *textWidget() const;

    // Whether a link of the content may be opened: http or https with a host, mailto with an
    // address.
    static bool isOpenable(const QUrl &url);
    // How every view opens an openable link (the application routes it to its URL launcher);
    // without one, links do nothing.
    static void setLinkOpener(LinkOpener opener);

    // How many times the content was laid out to answer for a height: one per width.
    int measurements() const { return m_measurements; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // An openable link was activated and handed to the opener.
    void linkOpened(const QUrl &url);
    // The content last given to setHtml() is shown.
    void prepared();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

public:
    struct Job;

private:
    friend class HtmlCanvas;

    // `wait`: until a worker running it has left it.
    static void cancel(const std::shared_ptr<Job> &job, bool wait = false);
    void restart();
    html::Look look() const;
    void startContent(bool reduced);
    void finishContent(const std::shared_ptr<Job> &job);
    // `sameContent`: the layout is of the content on screen at another width.
    void present(html::Layout layout, bool sameContent);
    void requestWidth(int width) const;
    void nextWidth() const;
    void finishWidth(const std::shared_ptr<Job> &job);
    html::Layout layOutHere(int width) const;
    void keep(html::Layout layout) const;
    int estimate(int width) const;
    void openLink(const QUrl &url);

    HtmlCanvas *m_canvas;
    Spinner *m_spinner;
    QString m_html;
    QString m_shown;
    qint64 m_cost = 0;
    bool m_plain = false;
    // Whether its layouts are small enough for the UI thread.
    bool m_atOnce = true;
    HtmlTextStyle m_base;
    QHash<QString, HtmlTextStyle> m_elements;
    // The content on screen, and one laid out at another width (asked for, not yet shown).
    html::Layout m_layout;
    mutable html::Layout m_other;
    // Heights by width, for the content as it is.
    mutable QHash<int, int> m_heights;
    mutable int m_measurements = 0;
    // The content being prepared, and the width being laid out on a worker.
    std::shared_ptr<Job> m_job;
    mutable std::shared_ptr<Job> m_widthJob;
    mutable int m_wantedWidth = 0;
};

} // namespace tk
