/*
 * Builds the list page as a stack of two pages: the card list wrapped in a pull-to-refresh area,
 * and a centred, word-wrapped label. showRows and showStillMessage each fill one page and make it
 * current, and isListShown reports which page that is.
 */
#include "view/components/operations/ops_list_page.h"

#include "core/theme/app_theme.h"
#include "view/components/look.h"
#include "view/components/operations/ops_card_list.h"

#include <QLabel>
#include <QStackedLayout>

OpsListPage::OpsListPage(tk::RefreshArea::Callback onRefresh, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("opsListPage"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_list = new OpsCardList;
    // The refresh area wraps the list and owns the refresh callback; only the area is added to the
    // stack, not the list on its own.
    m_refresh = new tk::RefreshArea(m_list, std::move(onRefresh));
    m_stack->addWidget(m_refresh);
    m_still = new QLabel;
    m_still->setObjectName(QStringLiteral("opsStillMessage"));
    m_still->setTextFormat(Qt::PlainText);
    m_still->setAlignment(Qt::AlignCenter);
    m_still->setWordWrap(true);
    m_still->setContentsMargins(24, 0, 24, 0);
    m_stack->addWidget(m_still);
}

void OpsListPage::showRows(QList<ops::Row> rows)
{
    m_list->setRows(std::move(rows));
    m_stack->setCurrentWidget(m_refresh);
}

void OpsListPage::showStillMessage(const QString &text, const QColor &color)
{
    m_still->setText(text);
    m_still->setAccessibleName(text);
    look::setTextStyle(m_still, color, 14);
    // The list is emptied whenever the message shows.
    m_list->setRows({});
    m_stack->setCurrentWidget(m_still);
}

bool OpsListPage::isListShown() const
{
    return m_stack->currentWidget() == m_refresh;
}
