#pragma once
// The pieces the sign-in, registration and password reset pages share: the backdrop with the
// picture "assets/images/login.png", the dark panel that holds a form, the white back arrow of
// their transparent top bar and the header of logo, title and subtitle.

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
namespace tk {
class IconButton;
}

class AuthBackdrop : public QWidget {
    Q_OBJECT
public:
    // Cover: the picture covers the whole page from its top centre. FitWidth: it spans the
    // page's width across the top and the background colour fills the rest.
    enum class Fit { Cover, FitWidth };
    AuthBackdrop(const QColor &background, Fit fit, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_background;
    Fit m_fit;
};

// The form's panel: dark, a gold top edge, rounded corners.
class FormPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override;
};

namespace authpage {

// A gold text button (the pages' links), underlined when asked.
QPushButton *linkButton(const QString &objectName, bool underline = false);

// The white back arrow of the transparent top bar (it points right in a right-to-left layout).
tk::IconButton *backArrow(QWidget *parent = nullptr);

// The logo "assets/images/app_logo.png", 68 high and centred with 72 above and 20 below, then
// the title (28 px, white) and the subtitle (13 px, white) into `column`. The two labels are
// returned so that their texts follow the language.
struct Header {
    QLabel *title;
    QLabel *subtitle;
};
Header addHeader(QVBoxLayout *column);

// A form's page in `host`: the transparent top bar with the back arrow, then a scrolling column
// (`name` + "Scroll") with the header and, centred, the form's panel (`name` + "Panel", at most
// `panelWidth` wide). The caller puts the form into `panel` and what follows into `column`.
struct Page {
    tk::IconButton *back;
    Header header;
    QVBoxLayout *column;
    QVBoxLayout *panel;
};
Page buildPage(QWidget *host, const QString &name, int panelWidth, const QMargins &panelMargins);

} // namespace authpage
