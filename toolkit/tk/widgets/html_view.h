#pragma once
// The one view for HTML that comes from the server (contract content, task descriptions, the
// privacy page). The server's HTML is outside input, so the view is strictly offline:
//
//  - nothing is loaded from the network or the disk: remote and local images, style sheets
//    (<link>, @import) and every other resource are left out (an image leaves an empty,
//    transparent place);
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
// own: callers place it in their scrolling page. Its accessible name is the content's text; Tab
// moves through the links and Enter opens the focused one.
//
// No document can hold the UI thread: before the rich-text engine sees the content it is reduced
// to what the engine lays out in bounded time (tk/widgets/html_reducer.h): tables nested deeper
// than three levels keep their cells' text but not their table structure, elements deeper than
// 32 levels are flattened into their parent, and a document over 64 Ki units of the engine's
// work (64 KiB of plain text, less where markup, tables or other scripts cost more) is shown up
// to its last element that fits, then "…". A content over 256 Ki characters is reduced on the
// worker while a spinner stands in for it (isPreparing()). The content is parsed once per
// change of content or style; each width is laid out once and its height kept. A content of
// more than 16 Ki units is laid out by the browser in steps from the top while the event loop
// runs, the view's height following, so no width is laid out whole in one go.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QTextBrowser;
class QTextDocument;
class QSizeF;

namespace tk {

class Spinner;

struct HtmlTextStyle {
    std::optional<QColor> color = std::nullopt;
    std::optional<QFont::Weight> weight = std::nullopt;
    std::optional<qreal> pixelSize = std::nullopt;
    // A multiple of the line's natural height (1.4); base style only.
    std::optional<qreal> lineHeight = std::nullopt;
};

class HtmlView : public QWidget {
    Q_OBJECT
public:
    using LinkOpener = std::function<void(const QUrl &)>;

    explicit HtmlView(QWidget *parent = nullptr);

    void setHtml(const QString &html);
    QString html() const { return m_html; }
    // What the engine was given: the content within the bounds above.
    QString shownHtml() const { return m_shown; }
    // Whether the content is still being reduced on the worker.
    bool isPreparing() const { return m_pending != nullptr; }
    // The content as a person reads it.
    QString plainText() const;

    void setBaseStyle(const HtmlTextStyle &style);
    // Element name ("h2", "strong") to its style; names that are not plain element names are
    // ignored.
    void setElementStyles(const QHash<QString, HtmlTextStyle> &styles);

    // The document as laid out (read it, do not change it).
    const QTextDocument *document() const;
    QTextBrowser *textBrowser() const { return m_browser; }

    // Whether a link of the content may be opened: http or https with a host, mailto with an
    // address.
    static bool isOpenable(const QUrl &url);
    // How every view opens an openable link (the application routes it to its URL launcher);
    // without one, links do nothing.
    static void setLinkOpener(LinkOpener opener);

    // How many times the content was laid out to answer for a height (the browser's own layout
    // for painting aside): one per width.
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

private:
    void present(const QString &shown, qint64 cost);
    void render();
    void followLayout(const QTextDocument *document, const QSizeF &size);
    void openLink(const QUrl &url);

    QTextBrowser *m_browser;
    Spinner *m_spinner;
    QString m_html;
    QString m_shown;
    qint64 m_cost = 0;
    quint64 m_generation = 0;
    QObject *m_pending = nullptr;
    HtmlTextStyle m_base;
    QHash<QString, HtmlTextStyle> m_elements;
    // Heights by width, for the content as it is.
    mutable QHash<int, int> m_heights;
    // The content laid out apart, for widths other than the one on screen.
    mutable std::unique_ptr<QTextDocument> m_measure;
    mutable int m_measurements = 0;
    // How far the browser's layout in steps has come.
    int m_progress = 0;
};

} // namespace tk
