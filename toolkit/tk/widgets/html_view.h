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

#include <QColor>
#include <QFont>
#include <QHash>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QTextBrowser;
class QTextDocument;

namespace tk {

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

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // An openable link was activated and handed to the opener.
    void linkOpened(const QUrl &url);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void openLink(const QUrl &url);

    QTextBrowser *m_browser;
    QString m_html;
    HtmlTextStyle m_base;
    QHash<QString, HtmlTextStyle> m_elements;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};

} // namespace tk
