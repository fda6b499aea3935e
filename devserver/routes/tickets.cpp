// The support tickets of the demo organisation with their conversations. Replies and new
// tickets are kept in memory, so the reloaded details and list show them.

#include "../modules.h"
#include "crm_data.h"

namespace devserver {

namespace {

// Seeds a fixed set of demo tickets, each with its comment thread, into the shared Data
// collections, and registers the routes that read and change them. Seeding runs once when the
// routes are registered. The list and details handlers then read the stored objects, while the
// reply and create handlers change them in place, so later reads show the change. Comment ids for
// all tickets come from one counter kept in the ticket_comment_seq collection. Every lookup by id
// goes through ticketFor, so a ticket the user may not see is answered like a missing one.
constexpr std::initializer_list<const char *> kTicketKeys = {
    "id", "client_id", "project_id", "ticket_type_id", "title", "created_by", "requested_by", "created_at", "status",
    "last_activity_at", "assigned_to", "creator_name", "creator_email", "labels", "task_id", "closed_at",
    "merged_with_ticket_id", "deleted", "ticket_type", "company_name", "project_title", "task_title",
    "assigned_to_user", "assigned_to_avatar", "labels_list", "requested_by_name"};

constexpr std::initializer_list<const char *> kCommentKeys = {
    "id", "created_by", "created_at", "description", "ticket_id", "files", "is_note", "deleted", "created_by_user",
    "created_by_avatar", "user_type", "creator_name", "creator_email"};

// Ticket i of the seed gets id i + 1, so the seeded ids run from "1" to "36".
constexpr int kTickets = 36;
// Client per ticket, picked by i % 9. Client "31" fills four of every nine slots, so over 36
// tickets it gets 16 and each other client gets 4.
const char *const kClientCycle[] = {"31", "32", "31", "33", "31", "34", "35", "31", "36"};

// Finds the ticket type whose numeric id, written as a decimal string, equals typeId. Returns an
// empty string when none matches, and the create route treats that as an invalid type.
std::string typeTitle(const std::string &typeId)
{
    for (const auto &t : crm::bases().at("ticket_types").as_array())
        if (std::to_string(t.at("id").as_int64()) == typeId)
            return std::string(t.at("title").as_string());
    return {};
}

// Builds one comment object. is_note and deleted are always "0", the avatar is empty, and
// user_type is "staff" or "client" according to the flag. files is stored as given: null for a
// plain message, or an array of attachment objects.
bj::object comment(int id, const std::string &ticketId, const std::string &byId, const std::string &byName,
                   const std::string &byEmail, bool staff, const std::string &text, const std::string &at,
                   bj::value files)
{
    return crm::withKeys(kCommentKeys, {{"id", std::to_string(id)},
                                        {"created_by", byId},
                                        {"created_at", at},
                                        {"description", text},
                                        {"ticket_id", ticketId},
                                        {"files", std::move(files)},
                                        {"is_note", "0"},
                                        {"deleted", "0"},
                                        {"created_by_user", byName},
                                        {"created_by_avatar", ""},
                                        {"user_type", staff ? "staff" : "client"},
                                        {"creator_name", byName},
                                        {"creator_email", byEmail}});
}

// Takes the next id from the shared counter and stores it back, so comment ids stay unique across
// all tickets. seed leaves the counter at the last id it used, so the first comment added later
// gets that id plus one.
int nextCommentId(Data &d)
{
    bj::value &counter = d.collections["ticket_comment_seq"];
    const int id = int(counter.as_int64()) + 1;
    counter = id;
    return id;
}

// Builds the tickets from the base tables and stores them, together with the comment counter and a
// copy of the ticket types. Subject, status and agent are picked by i modulo each table's size, so
// every start yields the same seed. The projects collection must already hold an array when this
// runs.
void seed(Data &data)
{
    const auto &subjects = crm::bases().at("ticket_subjects").as_array();
    const auto &statuses = crm::bases().at("ticket_statuses").as_array();
    const auto &replies = crm::bases().at("ticket_replies").as_array();
    const auto &staff = crm::bases().at("staff").as_array();
    const auto &projects = data.collections["projects"].as_array();
    bj::array tickets;
    int commentId = 0;
    // Newest first, as the server lists them.
    for (int i = kTickets - 1; i >= 0; --i) {
        const std::string id = std::to_string(i + 1);
        const std::string clientId = kClientCycle[i % 9];
        const auto &client = crm::client(clientId);
        const auto &subject = subjects[size_t(i) % subjects.size()].as_object();
        const std::string typeId = std::to_string(subject.at("type").as_int64());
        const std::string status(statuses[size_t(i) % statuses.size()].as_string());
        const auto &agent = staff[size_t(i) % staff.size()].as_object();
        // One ticket in five is left unassigned: those with i % 5 == 3, such as i = 3 and i = 8.
        const bool assigned = i % 5 != 3;
        const bj::object *project = nullptr;
        // Tickets with i divisible by 3 get no project. The others take the first project whose
        // client_id matches and stay without one if the client has none. For i = 35, 35 % 3 = 2,
        // so ticket "36" takes the first project of client "36".
        for (const auto &p : projects)
            if (p.at("client_id").as_string() == clientId && (i % 3 != 0) && !project)
                project = &p.as_object();
        // Day offset passed to crm::dateTime. It runs from -100 for i = 0 up to 5 for i = 35 in
        // steps of three, so higher ids are dated later.
        const int day = -100 + i * 3;
        const std::string contactId(client.at("contact_id").as_string());
        const std::string contact(client.at("contact").as_string());
        const std::string email(client.at("email").as_string());

        bj::array comments;
        const std::string opened = crm::dateTime(day, 540 + i * 7);
        // The first comment is always the contact's opening message, built from the subject title.
        comments.push_back(comment(++commentId, id, contactId, contact, email, false,
                                   std::string(subject.at("title").as_string()) + ". Please look into it.", opened,
                                   nullptr));
        // A "new" ticket has no replies. Any other ticket gets 1 + i % replies.size() of them,
        // taken in order from the first base reply. With four base replies, i = 6 gets 1 + 6 % 4 =
        // 3 replies. The count never exceeds the table size, so replies[k] stays in range.
        const int more = status == "new" ? 0 : 1 + i % int(replies.size());
        for (int k = 0; k < more; ++k) {
            const auto &r = replies[size_t(k)].as_object();
            const bool fromStaff = r.at("staff").as_bool();
            bj::value files = nullptr;
            if (const bj::value *names = r.if_contains("files")) {
                bj::array list;
                // file_id is commentId + 1, which is the id the comment() call below takes with
                // ++commentId, so each attachment carries the id of its own comment.
                for (const auto &name : names->as_array())
                    list.push_back(bj::object{{"file_name", "ticket" + id + "_" + std::string(name.as_string())},
                                              {"file_size", "73514"},
                                              {"file_id", std::to_string(commentId + 1)},
                                              {"service_type", ""}});
                files = std::move(list);
            } else if (k == 1) {
                files = bj::array();
            }
            // Staff replies are written as the ticket's agent and client replies as the contact.
            // Reply k is dated day + 1 + k, so replies follow the opening message in order.
            comments.push_back(comment(++commentId, id,
                                       fromStaff ? std::string(agent.at("id").as_string()) : contactId,
                                       fromStaff ? std::string(agent.at("name").as_string()) : contact,
                                       fromStaff ? "support@crescent.example" : email, fromStaff,
                                       std::string(r.at("text").as_string()), crm::dateTime(day + 1 + k, 600 + k * 45),
                                       std::move(files)));
        }
        // closed_at is set only for closed tickets, six days after the offset day. The project and
        // assignee fields fall back to "0" or null when there is none. last_activity_at copies the
        // date of the last comment.
        bj::object ticket = crm::withKeys(
            kTicketKeys,
            {{"id", id},
             {"client_id", clientId},
             {"project_id", project ? bj::value(project->at("id")) : bj::value("0")},
             {"ticket_type_id", typeId},
             {"title", subject.at("title")},
             {"created_by", contactId},
             {"requested_by", contactId},
             {"created_at", opened},
             {"status", status},
             {"last_activity_at", comments.back().at("created_at")},
             {"assigned_to", assigned ? std::string(agent.at("id").as_string()) : "0"},
             {"creator_name", contact},
             {"creator_email", email},
             {"labels", ""},
             {"task_id", "0"},
             {"closed_at", status == "closed" ? bj::value(crm::dateTime(day + 6, 1000)) : bj::value(nullptr)},
             {"merged_with_ticket_id", "0"},
             {"deleted", "0"},
             {"ticket_type", typeTitle(typeId)},
             {"company_name", client.at("company_name")},
             {"project_title", project ? bj::value(project->at("title")) : bj::value(nullptr)},
             {"task_title", nullptr},
             {"assigned_to_user", assigned ? bj::value(agent.at("name")) : bj::value(nullptr)},
             {"assigned_to_avatar", ""},
             {"labels_list", ""},
             {"requested_by_name", contact}});
        // The comments array is added after withKeys, so it sits outside the key list.
        ticket["comments"] = std::move(comments);
        tickets.push_back(std::move(ticket));
    }
    data.collections["tickets"] = std::move(tickets);
    // The counter ends at the last comment id used, and nextCommentId continues from there.
    data.collections["ticket_comment_seq"] = commentId;
    // Ticket types are copied from the base tables into Data, and the ticket_types route serves
    // them from there.
    bj::array types;
    for (const auto &t : crm::bases().at("ticket_types").as_array())
        types.push_back(t);
    data.collections["ticket_types"] = std::move(types);
}

// Returns the ticket only if it exists and visibleTo allows it. Both failures give nullptr, so the
// routes answer a hidden ticket with the same not-found reply as an absent one.
bj::object *ticketFor(Data &d, const User &user, const std::string &id)
{
    bj::object *ticket = crm::findById(d.collections["tickets"].as_array(), id);
    return ticket && crm::visibleTo(user, *ticket) ? ticket : nullptr;
}

std::string emailOf(const User &user)
{
    return user.email;
}

} // namespace

void registerTicketRoutes(Routes &routes, Data &data)
{
    // Seeding happens here, before any handler can read the tickets.
    seed(data);

    routes.get("tickets", [](const Request &req, Data &d) {
        // Reads the stored array, so replies and new tickets show up in the list once they are
        // made.
        return crm::list("Tickets", crm::visibleRows(*req.user, d.collections["tickets"].as_array(), {"comments"}));
    });

    // Before "tickets/<id>", which its pattern would not match anyway: ids are digits.
    routes.get("tickets/ticket_types", [](const Request &, Data &d) {
        return crm::list("Ticket types", d.collections["ticket_types"].as_array());
    });

    routes.get(R"(tickets/(\d+))", [](const Request &req, Data &d) {
        const bj::object *ticket = ticketFor(d, *req.user, req.match[1]);
        if (!ticket)
            return crm::notFound("Ticket");
        return crm::one("Ticket details", *ticket);
    });

    // Text made only of spaces, tabs and line breaks counts as empty. It is refused with 422
    // before any id is taken from the counter.
    routes.post(R"(tickets/(\d+)/comment)", [](const Request &req, Data &d) {
        bj::object *ticket = ticketFor(d, *req.user, req.match[1]);
        if (!ticket)
            return crm::notFound("Ticket");
        const std::string text = req.field("description");
        if (text.find_first_not_of(" \t\r\n") == std::string::npos)
            return Reply::failure("The description field is required.", 422);
        const User &user = *req.user;
        // A staff reply sets the ticket to "open" and a client reply to "client_replied". Both
        // move last_activity_at to the time of the reply.
        const bool staff = crm::isStaff(user);
        const int id = nextCommentId(d);
        const std::string at = crm::now();
        (*ticket)["comments"].as_array().push_back(comment(id, std::string(ticket->at("id").as_string()), user.id,
                                                           crm::displayName(user), emailOf(user), staff, text, at,
                                                           nullptr));
        (*ticket)["last_activity_at"] = at;
        (*ticket)["status"] = staff ? "open" : "client_replied";
        // action_id is the id of the new comment, not of the ticket.
        return Reply::json({{"success", true},
                            {"message", "Your reply has been added."},
                            {"data", {{"action_id", std::to_string(id)}}}});
    });

    // The checks run in the order title, type, description, and only the first failure is
    // reported. The description is only checked for emptiness, so one made of spaces is accepted
    // here.
    routes.post("tickets", [](const Request &req, Data &d) {
        const std::string title = req.field("title");
        const std::string description = req.field("description");
        const std::string typeId = req.field("ticket_type_id");
        if (title.empty())
            return Reply::failure("The title field is required.", 422);
        if (typeTitle(typeId).empty())
            return Reply::failure("Please choose a valid ticket type.", 422);
        if (description.empty())
            return Reply::failure("The description field is required.", 422);
        const User &user = *req.user;
        const bool staff = crm::isStaff(user);
        bj::array &tickets = d.collections["tickets"].as_array();
        const std::string id = crm::nextId(tickets);
        const std::string at = crm::now();
        // A staff ticket belongs to no client ("0") and takes the company name from the
        // organisation's company collection. A client's ticket takes the client id and the company
        // from the user's record.
        const std::string clientId = staff ? "0" : crm::clientIdOf(user);
        const std::string company = staff ? std::string(d.collections["company"].at("company_name").as_string())
                                          : std::string(user.record.at("client").at("company_name").as_string());
        // closed_at, project_title, task_title and assigned_to_user are not given here, so they
        // are left to withKeys.
        bj::object ticket = crm::withKeys(kTicketKeys, {{"id", id},
                                                        {"client_id", clientId},
                                                        {"project_id", "0"},
                                                        {"ticket_type_id", typeId},
                                                        {"title", title},
                                                        {"created_by", user.id},
                                                        {"requested_by", user.id},
                                                        {"created_at", at},
                                                        {"status", "new"},
                                                        {"last_activity_at", at},
                                                        {"assigned_to", "0"},
                                                        {"creator_name", crm::displayName(user)},
                                                        {"creator_email", emailOf(user)},
                                                        {"labels", ""},
                                                        {"task_id", "0"},
                                                        {"merged_with_ticket_id", "0"},
                                                        {"deleted", "0"},
                                                        {"ticket_type", typeTitle(typeId)},
                                                        {"company_name", company},
                                                        {"assigned_to_avatar", ""},
                                                        {"labels_list", ""},
                                                        {"requested_by_name", crm::displayName(user)}});
        // The description becomes the ticket's first comment, with its own id from the shared
        // counter.
        bj::array comments;
        comments.push_back(comment(nextCommentId(d), id, user.id, crm::displayName(user), emailOf(user), staff,
                                   description, at, nullptr));
        ticket["comments"] = std::move(comments);
        // Inserted at the front so the array stays newest first, as seed leaves it.
        tickets.insert(tickets.begin(), std::move(ticket));
        // Here action_id is the id of the new ticket.
        return Reply::json({{"success", true},
                            {"message", "Your ticket has been created."},
                            {"data", {{"action_id", id}}}});
    });
}

} // namespace devserver
