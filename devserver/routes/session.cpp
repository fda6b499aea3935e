// Sign-in, the public settings, the dashboard and the profile of the demo organisation.

#include "../modules.h"

#include <boost/json.hpp>

namespace devserver {

namespace {

// Returns a copy of the user's client object. at throws when the record has no client.
bj::object clientOf(const User &u)
{
    return u.record.at("client").as_object();
}

// Returns a copy of the record's modules value.
bj::value modulesOf(const User &u)
{
    return u.record.at("modules");
}

} // namespace

void registerSessionRoutes(Routes &routes, Data &data)
{
    // The fixture is read once, at registration. Each user's id and email come from its client
    // object and its password from the entry, and the whole entry is kept as the record. The
    // registration module builds its records to this same shape.
    const bj::value people = fixture("users.json");
    data.tenantSlug = std::string(people.at("tenant_slug").as_string());
    data.collections["company"] = people.at("company");
    data.collections["fbr"] = people.at("fbr");
    for (const auto &entry : people.at("users").as_array()) {
        const auto &client = entry.at("client").as_object();
        data.users.push_back({std::string(client.at("id").as_string()), std::string(client.at("email").as_string()),
                              std::string(entry.at("password").as_string()), entry.as_object()});
    }

    routes.post(
        "login",
        [](const Request &req, Data &d) {
            const std::string email = req.field("email");
            const std::string password = req.field("password");
            // The first user with a matching email decides the outcome. A wrong password leaves
            // the loop, so no later user with the same email is tried. An unknown email and a
            // wrong password both get the same 401.
            for (const User &u : d.users) {
                if (u.email != email)
                    continue;
                if (u.password != password)
                    break;
                const bj::object client = clientOf(u);
                bj::object company = d.collections["company"].as_object();
                bj::object reply{
                    {"token", d.issueToken(u)},
                    {"id", std::stoll(u.id)},
                    {"first_name", client.at("first_name")},
                    {"last_name", client.at("last_name")},
                    {"type", client.at("type")},
                    {"address", client.at("address")},
                    {"email", client.at("email")},
                    {"user_type", client.at("user_type")},
                    {"role_title", client.at("role_title")},
                    {"is_admin", client.at("is_admin").as_bool() ? 1 : 0},
                    {"is_super_admin", client.at("is_super_admin")},
                    {"tenant_slug", d.tenantSlug},
                    {"company", company},
                    {"permissions", u.record.at("permissions")},
                    {"modules", modulesOf(u)},
                    {"fbr", d.collections["fbr"]},
                };
                return Reply::json({{"success", true}, {"message", "Signed in successfully."}, {"data", reply}});
            }
            return Reply::failure("These credentials do not match our records.", 401);
        },
        Access::Public);

    routes.get(
        "overview",
        [](const Request &, Data &) {
            // The fixture is read again on every request, and the route needs no sign-in.
            return Reply::json({{"success", true}, {"message", "Workspace settings"}, {"data", fixture("overview.json")}});
        },
        Access::Public);

    routes.get("dashboard", [](const Request &req, Data &d) {
        const User &u = *req.user;
        const bj::object client = clientOf(u);
        bj::array projects;
        // When no projects collection exists, or it is not an array, the dashboard lists none. A
        // client sees only projects whose client_id equals its own client id, compared as JSON
        // values. Any other user type sees every project.
        if (auto it = d.collections.find("projects"); it != d.collections.end() && it->second.is_array()) {
            const bool isClient = client.at("user_type").as_string() == "client";
            for (const auto &p : it->second.as_array())
                if (!isClient || p.as_object().at("client_id") == client.at("id"))
                    projects.push_back(p);
        }
        bj::object reply{
            {"widgets", u.record.at("widgets")},
            {"client", client},
            {"user_type", client.at("user_type")},
            {"role_title", client.at("role_title")},
            {"tenant_slug", d.tenantSlug},
            {"fbr_enabled", d.collections["fbr"].at("enabled")},
            {"permissions", u.record.at("permissions")},
            {"modules", modulesOf(u)},
            {"projects", projects},
        };
        return Reply::json({{"success", true}, {"message", "Dashboard"}, {"data", reply}});
    });

    routes.get("profile", [](const Request &req, Data &) {
        // The profile is the signed-in user's client object as it is stored.
        return Reply::json({{"success", true}, {"message", "Profile"}, {"data", clientOf(*req.user)}});
    });

    routes.get(
        "knowledge_base/privacy-policy",
        [](const Request &, Data &) {
            // Like the overview, this route is public and reads its fixture on each request.
            return Reply::json({{"success", true}, {"message", "Privacy policy"}, {"data", fixture("privacy_policy.json")}});
        },
        Access::Public);
}

} // namespace devserver
