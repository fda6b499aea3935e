// The projects of the demo organisation with their comments, and each project's invoices and
// tasks (kept by the invoice and task modules).

#include "../modules.h"
#include "crm_data.h"

namespace devserver {

namespace {

// The keys every project record is built with; crm::withKeys receives this list together with the
// values given below.
constexpr std::initializer_list<const char *> kProjectKeys = {
    "id", "title", "description", "project_type", "start_date", "deadline", "client_id", "created_date",
    "created_by", "status", "status_id", "labels", "price", "starred_by", "estimate_id", "order_id", "proposal_id",
    "deleted", "company_name", "currency_symbol", "total_points", "completed_points", "status_key_name",
    "title_language_key", "status_title", "status_icon", "labels_list"};

// The keys every project comment record is built with, handed to crm::withKeys in the same way as
// the project keys.
constexpr std::initializer_list<const char *> kCommentKeys = {
    "id", "created_by", "created_at", "description", "files", "project_id", "comment_id", "task_id", "file_id",
    "customer_feedback_id", "parent_commment_id", "created_by_user", "created_by_avatar", "user_type",
    "total_replies", "comment_likers", "total_likes"};

// Finds a project status in the shared base data by comparing string ids. An id that matches
// nothing falls back to the first listed status, so an unknown status in the base data still
// yields a record instead of an exception.
const bj::object &statusOf(const std::string &id)
{
    for (const auto &s : crm::bases().at("project_statuses").as_array())
        if (s.at("id").as_string() == id)
            return s.as_object();
    return crm::bases().at("project_statuses").as_array().front().as_object();
}

// Builds the projects array and a comments object keyed by project id. Each project's id is its
// one-based position in the base list, so the third base entry becomes project "3".
void seed(Data &data)
{
    bj::array projects;
    bj::object comments;
    const auto &bases = crm::bases().at("projects").as_array();
    const auto &commentBases = crm::bases().at("project_comments").as_array();
    // Comment ids keep counting across all projects rather than restarting for each one. Every
    // comment, and every file id taken from it, is therefore unique in the whole collection.
    int commentId = 1;
    for (size_t i = 0; i < bases.size(); ++i) {
        const auto &b = bases[i].as_object();
        const std::string id = std::to_string(i + 1);
        const std::string clientId(b.at("client").as_string());
        const bj::object &status = statusOf(std::string(b.at("status").as_string()));
        // start is a day offset handed to crm::date. The created date is derived from it as seven
        // days earlier.
        const int start = int(b.at("start").as_int64());
        // A project whose status id is "2" counts as finished, so it reports all of its points as
        // completed.
        const bool done = status.at("id").as_string() == "2";
        // Points cycle with the position i. The total is 20 + 5*(i%4), so i=3 has 35. An
        // unfinished project reports 3*(i%5) completed, so i=3 shows 9 of 35. created_by
        // alternates between "7" for odd i and "1" for even i.
        projects.push_back(crm::withKeys(
            kProjectKeys,
            {{"id", id},
             {"title", b.at("title")},
             {"description", b.at("description")},
             {"project_type", "client_project"},
             {"start_date", crm::date(start)},
             {"deadline", crm::date(int(b.at("deadline").as_int64()))},
             {"client_id", clientId},
             {"created_date", crm::date(start - 7)},
             {"created_by", i % 2 ? "7" : "1"},
             {"status", status.at("key")},
             {"status_id", status.at("id")},
             {"labels", ""},
             {"price", b.at("price")},
             {"starred_by", ""},
             {"estimate_id", "0"},
             {"order_id", "0"},
             {"proposal_id", "0"},
             {"deleted", "0"},
             {"company_name", crm::client(clientId).at("company_name")},
             {"currency_symbol", "Rs."},
             {"total_points", std::to_string(20 + 5 * (i % 4))},
             {"completed_points", std::to_string(done ? 20 + 5 * (i % 4) : 3 * (i % 5))},
             {"status_key_name", status.at("key")},
             {"title_language_key", status.at("key")},
             {"status_title", status.at("title")},
             {"status_icon", "circle"},
             {"labels_list", ""}}));

        // A few comments on most projects; the third has none, so its tab shows the no-data view.
        bj::array list;
        // For every i except 2 the count is 1 + (3i+3) modulo the number of base comments. With
        // five base comments, i=0 gives 4 and i=1 gives 2. The first count base comments are
        // taken, so count never exceeds the size of the base list.
        const size_t count = i == 2 ? 0 : 1 + (i * 3 + 3) % commentBases.size();
        for (size_t k = 0; k < count; ++k) {
            const auto &c = commentBases[k].as_object();
            const std::string by(c.at("by").as_string());
            // A base comment by "31" is shown as written by the project's own client. Its author
            // name and created_by then come from that client's contact rather than from the staff
            // list.
            const bool fromClient = by == "31";
            const std::string author = fromClient ? std::string(crm::client(clientId).at("contact").as_string())
                                                  : crm::staffName(by);
            // Only base comments that carry a files array get attachments. Each file name is
            // prefixed with the project id, and each file reuses the comment's id as its file id.
            bj::array files;
            if (const bj::value *names = c.if_contains("files"))
                for (const auto &name : names->as_array())
                    files.push_back(bj::object{{"file_name", "project" + id + "_" + std::string(name.as_string())},
                                               {"file_size", "48213"},
                                               {"file_id", std::to_string(commentId)},
                                               {"service_type", ""}});
            list.push_back(crm::withKeys(
                kCommentKeys,
                {{"id", std::to_string(commentId)},
                 {"created_by", fromClient ? std::string(crm::client(clientId).at("contact_id").as_string()) : by},
                 {"created_at", crm::dateTime(start + 3 + int(k) * 9, 600 + int(k) * 75)},
                 {"description", c.at("text")},
                 {"files", c.if_contains("files") ? bj::value(files) : bj::value(nullptr)},
                 {"project_id", id},
                 {"comment_id", "0"},
                 {"task_id", "0"},
                 {"file_id", "0"},
                 {"customer_feedback_id", "0"},
                 {"parent_commment_id", "0"},
                 {"created_by_user", author},
                 {"created_by_avatar", ""},
                 {"user_type", fromClient ? "client" : "staff"},
                 {"total_replies", "0"},
                 {"comment_likers", ""},
                 {"total_likes", std::to_string(k % 3)}}));
            ++commentId;
        }
        // Every seeded project gets an entry, even an empty one. This is why the details route's
        // at(id) finds an array for each project.
        comments[id] = std::move(list);
    }
    // The task module's seed reads this projects collection to build its tasks, so projects must
    // already be stored when tasks are seeded.
    data.collections["projects"] = std::move(projects);
    data.collections["project_comments"] = std::move(comments);
}

// The project `id` when `user` may see it.
const bj::object *projectFor(Data &d, const User &user, const std::string &id)
{
    // A missing project and a hidden one both return nullptr. The routes therefore answer with the
    // same not-found for both cases.
    const bj::object *project = crm::findById(d.collections["projects"].as_array(), id);
    return project && crm::visibleTo(user, *project) ? project : nullptr;
}

// Keeps the rows whose project_id string equals projectId. A value that is not an array, for
// example an absent collection, yields an empty list.
bj::array ofProject(const bj::value &rows, const std::string &projectId)
{
    bj::array out;
    if (rows.is_array())
        for (const auto &row : rows.as_array())
            if (row.at("project_id").as_string() == projectId)
                out.push_back(row);
    return out;
}

} // namespace

void registerProjectRoutes(Routes &routes, Data &data)
{
    // Seeding runs here at registration, before any route can be served.
    seed(data);

    routes.get("projects", [](const Request &req, Data &d) {
        // Only the rows that crm::visibleRows keeps for the signed-in user are listed.
        return crm::list("Projects", crm::visibleRows(*req.user, d.collections["projects"].as_array()));
    });

    routes.get(R"(projects/(\d+))", [](const Request &req, Data &d) {
        const std::string id = req.match[1];
        const bj::object *project = projectFor(d, *req.user, id);
        if (!project)
            return crm::notFound("Project");
        // The details are built on a copy, so adding comments does not change the stored project.
        bj::object details = *project;
        details["comments"] = d.collections["project_comments"].as_object().at(id);
        return crm::one("Project details", details);
    });

    // Visibility is checked first, so a user who cannot see the project gets not-found rather than
    // the project's invoices.
    routes.get(R"(projects/(\d+)/invoices)", [](const Request &req, Data &d) {
        const std::string id = req.match[1];
        if (!projectFor(d, *req.user, id))
            return crm::notFound("Project");
        return crm::list("Project invoices", ofProject(d.collections["invoices"], id));
    });

    routes.get(R"(projects/(\d+)/tasks)", [](const Request &req, Data &d) {
        const std::string id = req.match[1];
        if (!projectFor(d, *req.user, id))
            return crm::notFound("Project");
        // The task module stores these tasks with project_id set to the project's string id, which
        // is what ofProject matches on.
        return crm::list("Project tasks", ofProject(d.collections["tasks"], id));
    });
}

} // namespace devserver
