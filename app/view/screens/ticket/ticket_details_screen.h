#pragma once
// "/ticket_details_screen": one support ticket with its title and status, the card of its facts
// and its conversation as TicketComment cards. The floating "Reply" button opens the reply
// sheet; it slides away while the user scrolls towards the end and comes back when they scroll
// back. The page, its comments and the reply show only while the shared controller holds this
// very ticket, so a reply can never go to one ticket while the page shows another.

#include "view/components/crm_screens.h"

#include <QList>
#include <string>

class CustomFAB;
class DetailsHeader;
class FieldPairsCard;
class NoDataWidget;
class QLabel;
class QVBoxLayout;
class TicketComment;
class TicketController;

class TicketDetailsScreen : public CrmDetailsScreen {
    Q_OBJECT
public:
    explicit TicketDetailsScreen(const QString &ticketId, QWidget *parent = nullptr);

    static QWidget *build(const QVariant &argument);

    const QString ticketId;
    // The screen's state: the floating button is shown (true with every new screen).
    bool showFab = true;
    CustomFAB *fab() const { return m_fab; }
    QList<TicketComment *> comments() const { return m_comments; }

    // The scroll rule of the floating button, for a scroll of the page from `from` to `to`.
    void handleScroll(int from, int to);

private:
    static CrmDetailsSetup setup(const QString &ticketId, TicketController *c);
    void fill();
    void placeFab();

    QPointer<TicketController> m_ticket;
    DetailsHeader *m_header;
    FieldPairsCard *m_facts;
    QLabel *m_commentsHeading;
    QWidget *m_commentsHost;
    QVBoxLayout *m_commentsLayout;
    NoDataWidget *m_noComments;
    QList<TicketComment *> m_comments;
    std::string m_commentsKey;
    CustomFAB *m_fab;
    int m_scrollValue = 0;
};
