/*
 * The ticket list screen builds on CrmListScreen with a setup bound to the registered
 * TicketController, then floats a create button over it. The list's vertical scroll bar reports
 * each new offset, and the lambda pairs it with the previous one kept in m_scrollValue.
 * handleScroll turns that pair into a shown or hidden state through fabShownAfterScroll and calls
 * setShown only when the state changes.
 */
#include "view/screens/ticket/tickets_screen.h"

#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "data/controller/ticket/ticket_controller.h"
#include "tk/controller.h"
#include "tk/translations.h"
#include "view/components/custom_fab.h"
#include "view/screens/ticket/create_ticket_bottom_sheet.h"
#include "view/screens/ticket/ticket_card.h"

#include <QScrollBar>

// For example, a scroll from 120 to 180 hides the button and one from 180 to 120 shows it.
bool fabShownAfterScroll(bool showFab, int from, int to)
{
    if (to > from)
        return false;
    if (to < from)
        return true;
    // Equal offsets keep whatever state the button already has.
    return showFab;
}

// setup is static because it runs inside the base-class initializer, before any member of this
// screen exists.
TicketsScreen::TicketsScreen(QWidget *parent)
    : CrmListScreen(setup(crm::registerChain<TicketRepo, TicketController>()), parent)
{
    m_fab = new CustomFAB(QString(), QStringLiteral("add"), [] { CreateTicketBottomSheet::show(); });
    m_fab->setObjectName(QStringLiteral("createTicketFab"));
    m_fab->placeIn(this);
    AppTheme::follow(m_fab, [this] {
        m_fab->setLabel(tk::tr("Create New Ticket"));
        m_fab->setAccessibleName(tk::tr("Create New Ticket"));
    });
    // The body's states raise themselves when shown; the button floats above whichever shows.
    if (controller())
        tk::bind(this, controller(), [this] { m_fab->raise(); });
    // The base constructor built the body first, so one raise now puts the button above it.
    m_fab->raise();
    QScrollBar *bar = list()->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        // The old offset is read before m_scrollValue is overwritten; its start value of 0 matches
        // a list that opens at the top.
        const int from = m_scrollValue;
        m_scrollValue = value;
        handleScroll(from, value);
    });
}

void TicketsScreen::handleScroll(int from, int to)
{
    const bool shown = fabShownAfterScroll(showFab, from, to);
    // Scrolling fires on every pixel, so unchanged states return here instead of calling setShown
    // again.
    if (shown == showFab)
        return;
    showFab = shown;
    m_fab->setShown(showFab);
}

CrmListSetup TicketsScreen::setup(TicketController *c)
{
    return {.objectName = QStringLiteral("ticketsScreen"),
            .title = QStringLiteral("Tickets"),
            .detailsRoute = RouteHelper::ticketDetailsScreen,
            .emptyStatePulls = true,
            .controller = c,
            .load = [c](bool shouldLoad) { return c->initialData(shouldLoad); },
            .rows = [c] { return CardRows::of(c->ticketsModel, QString(), &TicketCard::contentOf); }};
}
