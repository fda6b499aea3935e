#pragma once
// One message of a ticket's conversation: its text, the pictures attached to it and a footer
// with the author and the date, on a CustomCard.

#include "data/model/ticket/ticket_details_model.h"
#include "view/components/comment_card.h"

// A picture attached to a ticket's comment; one that cannot be loaded keeps the small grey
// no-data picture in its place.
class TicketAttachment : public CommentAttachment {
    Q_OBJECT
public:
    explicit TicketAttachment(const QString &fileName, QWidget *parent = nullptr);
};

class TicketComment : public CommentCard {
    Q_OBJECT
public:
    explicit TicketComment(TicketDetailsComment comment, QWidget *parent = nullptr);

    const TicketDetailsComment comment;

    QList<TicketAttachment *> attachments() const;
};
