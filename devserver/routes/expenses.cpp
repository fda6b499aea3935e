// The business expenses of the demo shop over the last month, newest first, and their
// categories. New expenses and categories are kept while the server runs.

#include "../modules.h"
#include "crm_data.h"

namespace devserver {

namespace {

// An amount as the shop writes it: digits with at most two decimals.
bool isAmount(const std::string &text)
{
    // Examples: "12.5" and "7" pass; "12." fails because the point has no digits after it; ".5"
    // fails because there are no digits before it; "-3" and "1.234" fail.
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    return !whole.empty() && whole.size() <= 12 && whole.find_first_not_of("0123456789") == std::string::npos &&
           fraction.size() <= 2 && fraction.find_first_not_of("0123456789") == std::string::npos &&
           (point == std::string::npos || !fraction.empty());
}

// Ids are compared through their decimal text, so category ids must be JSON integers (as_int64),
// and "07" never matches id 7.
const bj::object *categoryById(Data &d, const std::string &id)
{
    for (const auto &c : d.collections["expense_categories"].as_array())
        if (std::to_string(c.at("id").as_int64()) == id)
            return &c.as_object();
    return nullptr;
}

long long nextId(const bj::array &rows)
{
    // Reuses the shared rule (highest id plus one) but returns a number, so new ids stay JSON
    // integers like the seeded ones.
    return std::stoll(crm::nextId(rows));
}

} // namespace

void registerExpenseRoutes(Routes &routes, Data &data)
{
    const bj::value bases = fixture("backoffice.json");
    // The categories are stored before the expenses are built, because categoryById reads them
    // from this collection.
    data.collections["expense_categories"] = bases.at("expense_categories");
    const auto &templates = bases.at("expenses").as_array();
    bj::array expenses;
    for (int day = 0; day < 30; ++day) {
        // Day d takes template (7d) modulo the number of templates, and ids fall from 300 with
        // age, so today's expense has id 300 and the list runs newest first.
        const auto &t = templates[size_t(day * 7) % templates.size()].as_object();
        const std::string category = std::to_string(t.at("category").as_int64());
        expenses.push_back(bj::object{{"id", 300 - day},
                                      {"title", t.at("title")},
                                      {"amount", t.at("amount")},
                                      {"category_id", t.at("category")},
                                      {"category_title", categoryById(data, category)->at("title")},
                                      {"expense_date", crm::date(-day)},
                                      {"description", ""}});
    }
    data.collections["expenses"] = std::move(expenses);

    routes.get("expenses", [](const Request &, Data &d) {
        // Returns every stored expense, with no per-client filtering.
        return crm::list("Expenses", d.collections["expenses"].as_array());
    });
    routes.post("expenses", [](const Request &req, Data &d) {
        // Checks run in this order: staff only, then title, then amount, then category; the first
        // to fail decides the reply.
        if (!crm::isStaff(*req.user))
            return Reply::failure("You are not allowed to record expenses.", 403);
        if (req.field("title").empty())
            return Reply::failure("The title field is required.");
        if (!isAmount(req.field("amount")))
            return Reply::failure("The amount must be a number.");
        const bj::object *category = categoryById(d, req.field("category_id"));
        if (!category)
            return Reply::failure("The selected category is invalid.");
        bj::array &rows = d.collections["expenses"].as_array();
        // The amount is normalised through paisa, so "12.5" is stored as "12.50"; expense_date and
        // description are stored as sent, without checks.
        bj::object expense{{"id", nextId(rows)},
                           {"title", req.field("title")},
                           {"amount", crm::money(crm::paisaOf(req.field("amount")))},
                           {"category_id", category->at("id")},
                           {"category_title", category->at("title")},
                           {"expense_date", req.field("expense_date")},
                           {"description", req.field("description")}};
        // Inserted at the front to keep newest first. The first one recorded gets id 301, one
        // above the seeded 300.
        rows.insert(rows.begin(), expense);
        return Reply::json({{"success", true}, {"message", "Expense recorded."}, {"data", expense}});
    });

    routes.get("expenses/categories", [](const Request &, Data &d) {
        return crm::list("Expense categories", d.collections["expense_categories"].as_array());
    });
    routes.post("expenses/categories", [](const Request &req, Data &d) {
        if (!crm::isStaff(*req.user))
            return Reply::failure("You are not allowed to add categories.", 403);
        // Here an empty title answers 422, and a created category answers 201.
        if (req.field("title").empty())
            return Reply::failure("The title field is required.", 422);
        bj::array &rows = d.collections["expense_categories"].as_array();
        bj::object category{{"id", nextId(rows)}, {"title", req.field("title")}};
        // New categories go at the end, and expenses can refer to them at once through
        // categoryById.
        rows.push_back(category);
        return Reply::json({{"success", true}, {"message", "Category created."}, {"data", category}}, 201);
    });
}

} // namespace devserver
