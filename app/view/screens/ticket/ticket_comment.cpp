/*
 * Gives CommentCard the ticket look, an object name, a person icon and a colour, plus a factory
 * that makes each attached picture a TicketAttachment, and builds the card from one
 * TicketDetailsComment.
 */
#include "view/screens/ticket/ticket_comment.h"

namespace {

const CommentCard::Look &ticketLook()
{
    // A function-local static: built once on first use and shared by every TicketComment.
    static const CommentCard::Look look{QStringLiteral("ticketComment"), QStringLiteral("person"), QColor(0x92, 0xA5, 0xC6),
                                        [](const QString &fileName) { return new TicketAttachment(fileName); }};
    return look;
}

} // namespace

TicketAttachment::TicketAttachment(const QString &fileName, QWidget *parent)
    : CommentAttachment(fileName, Failure::SmallPlaceholder, parent)
{
    setObjectName(QStringLiteral("ticketAttachment"));
}

TicketComment::TicketComment(TicketDetailsComment c, QWidget *parent)
    : CommentCard(contentOf(c), ticketLook(), parent), comment(std::move(c))
{
}

QList<TicketAttachment *> TicketComment::attachments() const
{
    QList<TicketAttachment *> list;
    // The static_cast relies on the look's factory, which creates every picture as a
    // TicketAttachment.
    for (CommentAttachment *picture : pictures())
        list << static_cast<TicketAttachment *>(picture);
    return list;
}
