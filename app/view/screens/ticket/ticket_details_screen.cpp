/*
 * Builds the ticket details page on CrmDetailsScreen. setup supplies the load of this id's details
 * through the registered TicketController. fill, passed to start, writes the header, the facts
 * card and the comments from the controller's ticketDetailsModel. A floating Reply button sits
 * over the page: placeFab, run on each notification of the controller, shows it only while the
 * page state is shown, and handleScroll slides it by scroll direction. Comment cards are rebuilt
 * only when a key made from the ticket id and the serialized comments changes.
 */
#include "view/screens/ticket/ticket_details_screen.h"

#include "core/helper/date_converter.h"
#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "data/controller/ticket/ticket_controller.h"
#include "tk/record.h"
#include "tk/translations.h"
#include "view/components/custom_fab.h"
#include "view/components/no_data_widget.h"
#include "view/components/record_details.h"
#include "view/screens/ticket/add_reply_bottom_sheet.h"
#include "view/screens/ticket/ticket_card.h"
#include "view/screens/ticket/ticket_comment.h"
#include "view/screens/ticket/tickets_screen.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

TicketDetailsScreen::TicketDetailsScreen(const QString &id, QWidget *parent)
    : CrmDetailsScreen(setup(id, crm::registerChain<TicketRepo, TicketController>()), parent), ticketId(id),
      m_ticket(qobject_cast<TicketController *>(controller()))
{
    QVBoxLayout *page = pageLayout();
    m_header = new DetailsHeader(14, 13);
    m_header->setObjectName(QStringLiteral("ticketDetailsHeader"));
    page->addWidget(m_header);
    page->addSpacing(10);
    m_facts = new FieldPairsCard({{QStringLiteral("Company Name"), QStringLiteral("Project")},
                                  {QStringLiteral("Opened By"), QStringLiteral("Assigned To")},
                                  {QStringLiteral("Ticket Type"), QStringLiteral("Date")}},
                                 QStringLiteral("ticketFacts"));
    page->addWidget(m_facts);
    page->addSpacing(10);
    m_commentsHeading = details::label(QStringLiteral("ticketCommentsHeading"), 14, QFont::Medium);
    page->addWidget(m_commentsHeading);
    page->addSpacing(10);
    m_commentsHost = new QWidget;
    m_commentsHost->setObjectName(QStringLiteral("ticketCommentList"));
    m_commentsLayout = new QVBoxLayout(m_commentsHost);
    m_commentsLayout->setContentsMargins(0, 0, 0, 0);
    m_commentsLayout->setSpacing(10);
    page->addWidget(m_commentsHost);
    m_noComments = new NoDataWidget;
    m_noComments->setObjectName(QStringLiteral("ticketNoComments"));
    page->addWidget(m_noComments);

    // The reply sheet opens only while the shared controller holds this ticket's details, so a tap
    // during a load, or after another ticket was loaded, does nothing.
    m_fab = new CustomFAB(QString(), QStringLiteral("reply"), [this] {
        if (m_ticket && m_ticket->holdsDetailsOf(ticketId))
            AddReplyBottomSheet::show(ticketId);
    });
    m_fab->setObjectName(QStringLiteral("ticketReplyFab"));
    m_fab->placeIn(this);
    // The texts are set inside the follower so they are set again at each change of language.
    AppTheme::follow(m_fab, [this] {
        m_fab->setLabel(tk::tr("Reply"));
        m_fab->setAccessibleName(tk::tr("Reply"));
        m_commentsHeading->setText(tk::tr("Ticket Comments"));
    });
    QScrollBar *bar = pageArea()->verticalScrollBar();
    // The lambda remembers the previous value so handleScroll gets both ends of each step: a move
    // from 120 to 180 calls handleScroll(120, 180).
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        const int from = m_scrollValue;
        m_scrollValue = value;
        handleScroll(from, value);
    });

    start([this] { fill(); });
    // After the page's own refresh: the button follows what the page shows.
    if (m_ticket)
        tk::bind(this, m_ticket.data(), [this] { placeFab(); });
    placeFab();
}

QWidget *TicketDetailsScreen::build(const QVariant &argument)
{
    return new TicketDetailsScreen(RouteHelper::idArgument(argument));
}

CrmDetailsSetup TicketDetailsScreen::setup(const QString &ticketId, TicketController *c)
{
    // The load lambda captures the controller and the id by value, so the base can run it again
    // later without the screen's members.
    return {.objectName = QStringLiteral("ticketDetailsScreen"),
            .title = QStringLiteral("Ticket Details"),
            .id = ticketId,
            .pulls = true,
            .controller = c,
            .load = [c, ticketId] { return c->loadTicketDetails(ticketId); }};
}

void TicketDetailsScreen::handleScroll(int from, int to)
{
    // setShown is called only when the answer differs from showFab, so a run of scroll steps in
    // one direction changes the button once.
    const bool shown = fabShownAfterScroll(showFab, from, to);
    if (shown == showFab)
        return;
    showFab = shown;
    m_fab->setShown(showFab);
}

void TicketDetailsScreen::placeFab()
{
    // The button is visible only while the page itself is shown, and hidden while another state
    // such as loading or an error stands in its place.
    m_fab->setVisible(showing() == Showing::Page);
    // The body's states raise themselves when shown; the button floats above them.
    m_fab->raise();
}

void TicketDetailsScreen::fill()
{
    // Without a controller or without details data, the widgets keep what they last showed.
    if (!m_ticket || !m_ticket->ticketDetailsModel.data)
        return;
    const TicketDetails &t = *m_ticket->ticketDetailsModel.data;
    using details::orText;
    // Project and assignee fall back to "-"; the other facts use orText's own fallback.
    m_header->set(orText(t.title), TicketCard::statusLabelOf(t.status),
                  ColorResources::ticketStatusColor(t.status.value_or(QString())));
    m_facts->setValues(0, orText(t.companyName), orText(t.projectTitle, QStringLiteral("-")));
    m_facts->setValues(1, orText(t.requestedByName), orText(t.assignedToUser, QStringLiteral("-")));
    m_facts->setValues(2, orText(t.ticketType), DateConverter::formatValidityDate(orText(t.createdAt)));

    // The conversation is made again only when it changed (a reply was added), so a notify of
    // another kind keeps the cards, their loaded pictures and the scroll position.
    const QList<TicketDetailsComment> comments = t.comments.value_or(QList<TicketDetailsComment>());
    // Example: for ticket "7" with two comments the key is "7" followed by both comments' JSON; an
    // added reply or a changed text changes the key and rebuilds every card, while the same data
    // keeps them.
    std::string key = ticketId.toStdString();
    for (const TicketDetailsComment &c : comments)
        key += tk::json::serialize(tk::json::write(c));
    if (key != m_commentsKey) {
        m_commentsKey = key;
        // Deleting the old cards also takes them out of the layout, so the new cards are appended
        // in server order into an empty column.
        qDeleteAll(m_comments);
        m_comments.clear();
        for (const TicketDetailsComment &c : comments) {
            auto *card = new TicketComment(c);
            m_commentsLayout->addWidget(card);
            m_comments << card;
        }
    }
    // Visibility is set on every fill, rebuilt or not, so an empty conversation always shows the
    // no-data widget instead of the list.
    m_commentsHost->setVisible(!comments.isEmpty());
    m_noComments->setVisible(comments.isEmpty());
}
