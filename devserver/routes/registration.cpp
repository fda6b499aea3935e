// Creating an account and asking for a password reset link: the two public requests besides
// sign-in. A new account is a client user of its own, able to sign in at once.

#include "../modules.h"
#include "crm_data.h"

#include <algorithm>
#include <regex>

namespace devserver {

namespace {

bool looksLikeEmail(const std::string &email)
{
    // Being static, the pattern is compiled once and reused by every request.
    static const std::regex pattern(R"([^@\s]+@[^@\s]+\.[^@\s]+)");
    return std::regex_match(email, pattern);
}

// Compares addresses exactly, so the comparison is case-sensitive. The first matching user is
// returned, or nullptr when none matches.
const User *userByEmail(const Data &d, const std::string &email)
{
    for (const User &u : d.users)
        if (u.email == email)
            return &u;
    return nullptr;
}

} // namespace

void registerRegistrationRoutes(Routes &routes, Data &)
{
    routes.post(
        "register",
        [](const Request &req, Data &d) {
            const std::string email = req.field("email");
            const std::string password = req.field("password");
            const std::string accountType = req.field("account_type");
            const std::string company = req.field("company_name");
            // The checks run in this order and the first one that fails decides the message. Each
            // of them answers 422.
            if (!looksLikeEmail(email))
                return Reply::failure("The email must be a valid email address.", 422);
            if (userByEmail(d, email))
                return Reply::failure("The email has already been taken.", 422);
            if (password.size() < 6)
                return Reply::failure("The password must be at least 6 characters.", 422);
            // The account type must be exactly "organization" or "individual". An individual's
            // full name then stands in as the company name.
            if (accountType != "organization" && accountType != "individual")
                return Reply::failure("The selected account type is invalid.", 422);
            if (accountType == "organization" && company.empty())
                return Reply::failure("The company name field is required for an organization.", 422);

            // The new id is one above the highest numeric user id, but never below 100. If the
            // highest id is 36 the new user gets "100", and the next one gets "101".
            long long highest = 0;
            for (const User &u : d.users)
                highest = std::max(highest, std::stoll(u.id));
            const std::string id = std::to_string(std::max(highest + 1, 100LL));
            const std::string name = req.field("first_name") + " " + req.field("last_name");
            bj::object client{
                {"id", id},
                {"user_type", "client"},
                {"role_title", "Customer"},
                {"is_admin", false},
                {"is_super_admin", false},
                {"company_name", accountType == "organization" ? company : name},
                {"first_name", req.field("first_name")},
                {"last_name", req.field("last_name")},
                {"type", "Client"},
                {"address", ""},
                {"email", email},
                {"phone", req.field("phone")},
                {"job_title", ""},
                {"gender", ""},
                {"note", ""},
                {"alternative_phone", ""},
                {"dob", ""},
                {"avatar", ""},
            };
            // This record has the same shape the session routes read (password, modules,
            // permissions, widgets, client). Its permissions are empty and is_admin is false, so
            // the task module's rights check refuses this user any task creation or update.
            bj::object record{
                {"password", password},
                {"modules", bj::array{"projects", "invoices", "payments", "estimates", "proposals", "contracts", "tickets"}},
                {"permissions", bj::object{}},
                {"widgets", bj::object{{"project_count", 0}, {"total_invoiced", 0}, {"payments", 0}, {"due", 0}}},
                {"client", client},
            };
            // The user is kept in memory, so the login route can find it straight away.
            d.users.push_back({id, email, password, std::move(record)});
            return Reply::json({{"success", true}, {"message", "Your account has been created. Please sign in."}});
        },
        Access::Public);

    routes.post(
        "forget-password",
        [](const Request &req, Data &d) {
            const std::string email = req.field("email");
            // An empty address, or one made only of spaces and tabs, is rejected with 422. Other
            // whitespace is not treated as blank here.
            if (email.find_first_not_of(" \t") == std::string::npos)
                return Reply::failure("The email field is required.", 422);
            if (!userByEmail(d, email))
                return Reply::failure("We can't find a user with that email address.");
            // The action id is "reset-" followed by the submitted address.
            return Reply::json({{"success", true},
                                {"message", "We have emailed your password reset link."},
                                {"data", {{"action_id", "reset-" + email}}}});
        },
        Access::Public);
}

} // namespace devserver
