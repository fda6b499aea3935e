// The tasks of the demo projects, between three and eight per project. The project routes
// serve them per project.

#include "../modules.h"
#include "crm_data.h"

namespace devserver {

namespace {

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

const char *const kStatusColors[] = {"#111111", "#3B82F6", "#F59E0B", "#EF4444", "#10B981"};

} // namespace

void registerTaskRoutes(Routes &, Data &data)
{
    const auto &titles = crm::bases().at("task_titles").as_array();
    const auto &statuses = crm::bases().at("task_statuses").as_array();
    const auto &priorities = crm::bases().at("priorities").as_array();
    const auto &staff = crm::bases().at("staff").as_array();
    bj::array tasks;
    int id = 1;
    for (const auto &p : data.collections["projects"].as_array()) {
        const auto &project = p.as_object();
        const int index = std::stoi(std::string(project.at("id").as_string()));
        const int count = 3 + (index * 5) % 6;
        const int firstId = id;
        for (int k = 0; k < count; ++k, ++id) {
            const size_t s = size_t((index + k * 2) % 5);
            const auto &status = statuses[s].as_object();
            const auto &priority = priorities[size_t((index + k) % 3)].as_object();
            const auto &assignee = staff[size_t((index + k) % staff.size())].as_object();
            const bool unassigned = (index + k) % 7 == 0;
            // Every fourth task is a sub-task of its project's first one.
            const bool subTask = k > 0 && k % 4 == 0;
            const std::string title(titles[size_t((index * 3 + k) % titles.size())].as_string());
            tasks.push_back(crm::withKeys(
                kTaskKeys,
                {{"id", std::to_string(id)},
                 {"title", title},
                 {"description", "<p>" + title + " for <b>" + std::string(project.at("title").as_string()) +
                                     "</b>.&nbsp;Agreed at the weekly review.</p>"},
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
    data.collections["tasks"] = std::move(tasks);
}

} // namespace devserver
