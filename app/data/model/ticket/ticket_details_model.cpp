/*
 * Builds the strict schemas of one open ticket: each attached file, each conversation comment, and
 * the ticket itself. The ticket takes the 26 list keys from Ticket::keys() and appends its
 * comments. As in the list, a value of the wrong JSON type fails the read. Each schema is built
 * once, on the first call.
 */
#include "data/model/ticket/ticket_details_model.h"

using namespace tk::json;

const Schema<TicketFile> &TicketFile::schema()
{
    static const Schema<TicketFile> s{Discipline::Strict,
                                      texts<TicketFile>({{"file_name", &TicketFile::fileName},
                                                         {"file_size", &TicketFile::fileSize},
                                                         {"file_id", &TicketFile::fileId},
                                                         {"service_type", &TicketFile::serviceType}})};
    return s;
}

const Schema<TicketDetailsComment> &TicketDetailsComment::schema()
{
    using C = TicketDetailsComment;
    // files comes right after ticket_id in reading order and is written as null when a comment has
    // no list. The remaining keys, is_note among them, are texts.
    static const Schema<C> s{Discipline::Strict,
                             texts<C>({{"id", &C::id},
                                       {"created_by", &C::createdBy},
                                       {"created_at", &C::createdAt},
                                       {"description", &C::description},
                                       {"ticket_id", &C::ticketId}}) +
                                 std::vector<Field<C>>{list("files", &C::files, WhenNull::WriteNull)} +
                                 texts<C>({{"is_note", &C::isNote},
                                           {"deleted", &C::deleted},
                                           {"created_by_user", &C::createdByUser},
                                           {"created_by_avatar", &C::createdByAvatar},
                                           {"user_type", &C::userType},
                                           {"creator_name", &C::creatorName},
                                           {"creator_email", &C::creatorEmail}})};
    return s;
}

const Schema<TicketDetails> &TicketDetails::schema()
{
    // The inherited ticket keys come first and comments last.
    static const Schema<TicketDetails> s{
        Discipline::Strict, inherit<TicketDetails>(Ticket::keys()) +
                                std::vector<Field<TicketDetails>>{list("comments", &TicketDetails::comments)}};
    return s;
}
