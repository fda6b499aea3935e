// The tasks of the demo projects, between three and eight per project, with HTML descriptions.
// The project routes serve them per project; here the signed-in user's task list, a new task,
// a status change and a note on a task.

#include "../modules.h"
#include "crm_data.h"

#include <regex>

namespace devserver {

namespace {

// The keys every task record is built with, both when seeding and when a task is created.
constexpr std::initializer_list<const char *> kTaskKeys = {
    "id", "title", "description", "project_id", "milestone_id", "assigned_to", "deadline", "labels", "points",
    "status", "status_id", "priority_id", "start_date", "collaborators", "sort", "recurring", "repeat_every",
    "repeat_type", "no_of_cycles", "recurring_task_id", "no_of_cycles_completed", "created_date", "blocking",
    "blocked_by", "parent_task_id", "next_recurring_date", "reminder_date", "ticket_id", "status_changed_at",
    "deleted", "expense_id", "subscription_id", "proposal_id", "contract_id", "order_id", "estimate_id",
    "invoice_id", "lead_id", "client_id", "context", "created_by", "status_key_name", "status_title",
    "status_color", "assigned_to_user", "assigned_to_avatar", "user_type", "project_title", "milestone_title",
    "ticket_title", "collaborator_list", "priority_title", "priority_icon", "priority_color", "company_name",
    "contract_title", "subscription_title", "expense_date", "expense_title", "invoice_display_id",
    "deadline_milestone_title", "unread", "has_sub_tasks", "labels_list"};

// Seeding indexes these colours by the status's position in the list. The status route indexes
// them by the numeric status id minus one, so id "3" takes the third colour.
const char *const kStatusColors[] = {"#111111", "#3B82F6", "#F59E0B", "#EF4444", "#10B981"};

// A description as the server's editor writes it: headings, paragraphs, emphasis and lists.
std::string descriptionOf(const std::string &title, const std::string &project, int k)
{
    // k%3 picks the layout. k=0 adds Scope and Acceptance criteria sections, k=1 adds a heading
    // with the title and a note, and k=2 keeps the single paragraph.
    std::string html = "<p>" + title + " for <b>" + project + "</b>.&nbsp;Agreed at the weekly review.</p>";
    if (k % 3 == 0)
        html = "<h3>Scope</h3>" + html +
               "<h3>Acceptance criteria</h3><ul><li>Signed off by the <strong>floor manager</strong></li>"
               "<li>Checked against last month's figures</li></ul>";
    else if (k % 3 == 1)
        html = "<h2>" + title + "</h2>" + html + "<p><strong>Note:</strong> keep the client informed.</p>";
    return html;
}

// Looks up a task status by its string id in the base data. Returns nullptr when nothing matches,
// which the routes turn into a 422.
const bj::object *statusById(const std::string &id)
{
    for (const auto &s : crm::bases().at("task_statuses").as_array())
        if (s.at("id").as_string() == id)
            return &s.as_object();
    return nullptr;
}

// Looks up a priority by its string id in the base data. Returns nullptr when nothing matches.
const bj::object *priorityById(const std::string &id)
{
    for (const auto &p : crm::bases().at("priorities").as_array())
        if (p.at("id").as_string() == id)
            return &p.as_object();
    return nullptr;
}

// The demo enforces the task rights of the sign-in reply, as the server does: an
// administrator passes; everyone else needs the action's flag under "tasks".
bool mayOnTasks(const User &user, const char *action)
{
    // For non-admins, permissions must be an object whose "tasks" object holds a true boolean
    // under the action. A missing key, a non-object, or a string such as "1" all deny.
    if (user.record.at("client").at("is_admin").as_bool())
        return true;
    const bj::value &permissions = user.record.at("permissions");
    if (!permissions.is_object())
        return false;
    const bj::value *tasks = permissions.as_object().if_contains("tasks");
    const bj::value *flag = tasks && tasks->is_object() ? tasks->as_object().if_contains(action) : nullptr;
    return flag && flag->is_bool() && flag->as_bool();
}

bool isDate(const std::string &text)
{
    // Checks only the shape: four digits, two digits and two digits joined by hyphens. Month and
    // day values are not range-checked.
    static const std::regex pattern(R"(\d{4}-\d{2}-\d{2})");
    return std::regex_match(text, pattern);
}

bool isBlank(const std::string &text)
{
    // An empty string, or one made only of spaces, tabs and line breaks, counts as blank.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The task `id` when `user` may see it.
bj::object *taskFor(Data &d, const User &user, const std::string &id)
{
    // Returns a mutable pointer into the stored array, so the status route edits the task in
    // place.
    bj::object *task = crm::findById(d.collections["tasks"].as_array(), id);
    return task && crm::visibleTo(user, *task) ? task : nullptr;
}

} // namespace

namespace {

// Reads the projects collection, so it needs projects seeded first. Each project gets 3 +
// (5*index)%6 tasks: project 1 gets 8, project 2 gets 7, and project 6 gets 3.
void seed(Data &data)
{
    const auto &titles = crm::bases().at("task_titles").as_array();
    const auto &statuses = crm::bases().at("task_statuses").as_array();
    const auto &priorities = crm::bases().at("priorities").as_array();
    const auto &staff = crm::bases().at("staff").as_array();
    bj::array tasks;
    // Task ids run on across projects instead of restarting for each one.
    int id = 1;
    for (const auto &p : data.collections["projects"].as_array()) {
        const auto &project = p.as_object();
        const int index = std::stoi(std::string(project.at("id").as_string()));
        const int count = 3 + (index * 5) % 6;
        // firstId records each project's first task, which is the parent of that project's
        // sub-tasks.
        const int firstId = id;
        for (int k = 0; k < count; ++k, ++id) {
            // The status position steps by two per task: for project 1, k = 0, 1, 2 give positions
            // 1, 3, 0.
            const size_t s = size_t((index + k * 2) % 5);
            const auto &status = statuses[s].as_object();
            const auto &priority = priorities[size_t((index + k) % 3)].as_object();
            const auto &assignee = staff[size_t((index + k) % staff.size())].as_object();
            // A task is unassigned when (index + k)%7 == 0, for example project 3 with k=4. Such a
            // task gets "0" and an empty name.
            const bool unassigned = (index + k) % 7 == 0;
            // Every fourth task is a sub-task of its project's first one.
            const bool subTask = k > 0 && k % 4 == 0;
            // This matches has_sub_tasks below. The first task is flagged when count > 4, which is
            // exactly when a task with k=4 exists.
            const std::string title(titles[size_t((index * 3 + k) % titles.size())].as_string());
            tasks.push_back(crm::withKeys(
                kTaskKeys,
                {{"id", std::to_string(id)},
                 {"title", title},
                 // One task of the first project has no description at all.
                 {"description", index == 1 && k == 2
                                     ? bj::value(nullptr)
                                     : bj::value(descriptionOf(title, std::string(project.at("title").as_string()), k))},
                 {"project_id", project.at("id")},
                 {"milestone_id", "0"},
                 {"assigned_to", unassigned ? "0" : std::string(assignee.at("id").as_string())},
                 {"deadline", (k % 5 == 3) ? "" : crm::date(-20 + index * 3 + k * 4)},
                 {"labels", ""},
                 {"points", std::to_string(1 + k % 5)},
                 {"status", status.at("key")},
                 {"status_id", status.at("id")},
                 {"priority_id", priority.at("id")},
                 {"start_date", crm::date(-30 + index + k)},
                 {"collaborators", ""},
                 {"sort", std::to_string(k)},
                 {"recurring", "0"},
                 {"repeat_every", "0"},
                 {"no_of_cycles", "0"},
                 {"recurring_task_id", "0"},
                 {"no_of_cycles_completed", "0"},
                 {"created_date", crm::date(-35 + index + k)},
                 {"blocking", ""},
                 {"blocked_by", ""},
                 {"parent_task_id", subTask ? std::to_string(firstId) : "0"},
                 {"ticket_id", "0"},
                 {"status_changed_at", crm::dateTime(-5 + k, 540 + k * 17)},
                 {"deleted", "0"},
                 {"client_id", project.at("client_id")},
                 {"context", "project"},
                 {"created_by", project.at("created_by")},
                 {"status_key_name", status.at("key")},
                 {"status_title", status.at("title")},
                 {"status_color", kStatusColors[s]},
                 {"assigned_to_user", unassigned ? "" : std::string(assignee.at("name").as_string())},
                 {"assigned_to_avatar", ""},
                 {"user_type", "staff"},
                 {"project_title", project.at("title")},
                 {"collaborator_list", ""},
                 {"priority_title", priority.at("title")},
                 {"priority_icon", priority.at("icon")},
                 {"priority_color", priority.at("color")},
                 {"company_name", project.at("company_name")},
                 {"unread", "0"},
                 {"has_sub_tasks", (k == 0 && count > 4) ? "1" : "0"},
                 {"labels_list", ""}}));
        }
    }
    // Task comments start empty and are filled only by the comment route, one list per task id.
    data.collections["tasks"] = std::move(tasks);
    data.collections["task_comments"] = bj::object();
}

} // namespace

void registerTaskRoutes(Routes &routes, Data &data)
{
    // Tasks are seeded at registration, which requires the projects collection to already be
    // present.
    seed(data);

    routes.get("tasks", [](const Request &req, Data &d) {
        // Lists only the tasks crm::visibleRows keeps for the signed-in user.
        return crm::list("Tasks", crm::visibleRows(*req.user, d.collections["tasks"].as_array()));
    });

    routes.post("tasks", [](const Request &req, Data &d) {
        const User &user = *req.user;
        // The right is checked before any field, so a user without it gets 403 even when the input
        // is invalid.
        if (!mayOnTasks(user, "create"))
            return Reply::failure("You do not have permission to create tasks.", 403);
        const std::string title = req.field("title");
        const std::string priorityId = req.field("priority_id");
        const std::string deadline = req.field("deadline");
        if (isBlank(title))
            return Reply::failure("The title field is required.", 422);
        const bj::object *priority = priorityById(priorityId);
        if (!priority)
            return Reply::failure("Please choose a valid priority.", 422);
        if (!isDate(deadline))
            return Reply::failure("The deadline must be a date (yyyy-mm-dd).", 422);
        bj::array &tasks = d.collections["tasks"].as_array();
        // Both the id and the stored task go into this same array, so the id is computed from the
        // tasks that exist at that moment.
        const std::string id = crm::nextId(tasks);
        const bj::object &status = *statusById("1");
        // project_id is optional and defaults to "0". When no project matches, the given id is
        // still stored, but the context becomes "general" and project_title is null.
        const std::string projectId = req.hasField("project_id") ? req.field("project_id") : "0";
        const bj::object *project = crm::findById(d.collections["projects"].as_array(), projectId);
        // The start and created dates are the first ten characters of this timestamp.
        const std::string at = crm::now();
        bj::object task = crm::withKeys(
            kTaskKeys,
            {{"id", id},
             {"title", title},
             {"description", req.field("description")},
             {"project_id", projectId},
             {"milestone_id", "0"},
             {"assigned_to", user.id},
             {"deadline", deadline},
             {"labels", ""},
             {"points", "1"},
             {"status", status.at("key")},
             {"status_id", status.at("id")},
             {"priority_id", priority->at("id")},
             {"start_date", at.substr(0, 10)},
             {"sort", "0"},
             {"recurring", "0"},
             {"created_date", at.substr(0, 10)},
             {"parent_task_id", "0"},
             {"ticket_id", "0"},
             {"status_changed_at", at},
             {"deleted", "0"},
             {"client_id", crm::isStaff(user) ? (project ? project->at("client_id") : bj::value("0"))
                                              : bj::value(crm::clientIdOf(user))},
             {"context", project ? "project" : "general"},
             {"created_by", user.id},
             {"status_key_name", status.at("key")},
             {"status_title", status.at("title")},
             {"status_color", kStatusColors[0]},
             {"assigned_to_user", crm::displayName(user)},
             {"assigned_to_avatar", ""},
             {"user_type", crm::isStaff(user) ? "staff" : "client"},
             {"project_title", project ? project->at("title") : bj::value(nullptr)},
             {"priority_title", priority->at("title")},
             {"priority_icon", priority->at("icon")},
             {"priority_color", priority->at("color")},
             {"unread", "0"},
             {"has_sub_tasks", "0"}});
        // A copy is stored, so the same task can still be sent in the reply.
        tasks.push_back(task);
        return Reply::json({{"success", true}, {"message", "Task created successfully."}, {"data", task}}, 201);
    });

    routes.post(R"(tasks/(\d+)/status)", [](const Request &req, Data &d) {
        const User &user = *req.user;
        // Visibility is checked before the right, so a hidden task gives 404 even to a user who
        // lacks the update right.
        bj::object *task = taskFor(d, user, req.match[1]);
        if (!task)
            return crm::notFound("Task");
        if (!mayOnTasks(user, "update"))
            return Reply::failure("You do not have permission to update tasks.", 403);
        const bj::object *status = statusById(req.field("status_id"));
        if (!status)
            return Reply::failure("Please choose a valid status.", 422);
        // The colour index is the numeric status id minus one.
        const size_t index = size_t(std::stoi(std::string(status->at("id").as_string())) - 1);
        (*task)["status"] = status->at("key");
        (*task)["status_id"] = status->at("id");
        (*task)["status_key_name"] = status->at("key");
        (*task)["status_title"] = status->at("title");
        (*task)["status_color"] = kStatusColors[index];
        (*task)["status_changed_at"] = crm::now();
        return Reply::json({{"success", true}, {"message", "Task status updated."}});
    });

    routes.post(R"(tasks/(\d+)/comment)", [](const Request &req, Data &d) {
        const User &user = *req.user;
        const bj::object *task = taskFor(d, user, req.match[1]);
        if (!task)
            return crm::notFound("Task");
        const std::string text = req.field("description");
        if (isBlank(text))
            return Reply::failure("The description field is required.", 422);
        // Comments are keyed by the task's id. The task's list is created on its first comment.
        bj::object &comments = d.collections["task_comments"].as_object();
        bj::value &list = comments[std::string(task->at("id").as_string())];
        if (!list.is_array())
            list = bj::array();
        // The comment id is the list size plus one, so ids restart at "1" for each task.
        const std::string id = std::to_string(list.as_array().size() + 1);
        list.as_array().push_back({{"id", id},
                                   {"task_id", task->at("id")},
                                   {"description", text},
                                   {"created_by", user.id},
                                   {"created_by_user", crm::displayName(user)},
                                   {"created_at", crm::now()}});
        return Reply::json({{"success", true}, {"message", "Comment added."}, {"data", {{"id", id}}}});
    });
}

} // namespace devserver
