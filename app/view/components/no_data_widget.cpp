/*
 * Builds the empty state of a list: a grey picture above a centred, word-wrapped message, shown
 * translated and set again whenever the app theme notifies. The layout's top and bottom margins
 * are a sixth of the top-level window's height. event() tracks which window holds the widget and
 * moves an event filter onto it, and eventFilter() recomputes the margins on each resize of that
 * window.
 */
#include "view/components/no_data_widget.h"

#include "core/theme/app_theme.h"
#include "tk/translations.h"
#include "tk/widgets/picture.h"
#include "view/components/look.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kGrey(0xCC, 0xCC, 0xCC);
}

NoDataWidget::NoDataWidget(const QString &message, QWidget *parent) : QWidget(parent), m_message(message)
{
    setObjectName(QStringLiteral("noDataWidget"));
    auto *picture = new tk::Picture(QStringLiteral("assets/images/no_data.png"), QSize(160, 120), tk::BoxFit::Contain,
                                    kGrey, this);
    picture->setObjectName(QStringLiteral("noDataImage"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("noDataMessage"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    look::setTextStyle(m_text, kGrey, 17);

    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(m_text);
    // Before the widget is placed, window() is the widget itself, so this first margin comes from
    // its own height; event() recomputes it on show and on reparenting.
    updateMargins();
    AppTheme::follow(this, [this] { refresh(); });
}

void NoDataWidget::refresh()
{
    // The label always shows the translation of m_message, so the untranslated text is kept in
    // m_message rather than read back from the label.
    m_text->setText(tk::tr(m_message));
}

void NoDataWidget::setMessage(const QString &message)
{
    m_message = message;
    refresh();
}

QString NoDataWidget::shownText() const
{
    // This is the translated text on screen, which can differ from message().
    return m_text->text();
}

int NoDataWidget::verticalMargin() const
{
    const QWidget *w = window();
    // Integer division: a 500-pixel-high window gives 83 above and 83 below.
    return w ? w->height() / 6 : 0;
}

void NoDataWidget::updateMargins()
{
    const int margin = verticalMargin();
    layout()->setContentsMargins(0, margin, 0, margin);
}

bool NoDataWidget::event(QEvent *event)
{
    // The margins follow the window's height, so the widget watches the window it lands in.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        // The filter moves from the old window to the new one only when the top-level window has
        // changed.
        if (window() != m_window) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = window();
            // A widget with no parent is its own window and is not filtered onto itself.
            if (m_window && m_window != this)
                m_window->installEventFilter(this);
        }
        updateMargins();
    }
    return QWidget::event(event);
}

bool NoDataWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the watched window matter, and the event is passed on unchanged.
    if (watched == m_window && event->type() == QEvent::Resize)
        updateMargins();
    return QWidget::eventFilter(watched, event);
}
