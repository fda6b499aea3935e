/*
 * Reads the login reply leniently, with LoginModel wrapping LoginData. Most keys map one to one,
 * but id, company_name, type and modules are write-only in the field list. The closing step fills
 * them, choosing between keys: id falls back to client_id, the company name to the company object,
 * type to role_title, and modules to permissions. Raw permissions, the company object and fbr are
 * kept as JSON for other code to use.
 */
#include "data/model/login/login_model.h"

using namespace tk::json;

namespace {
// Returns a null pointer when the key is missing.
const bj::value *at(const bj::object &o, const char *key)
{
    return o.if_contains(key);
}

// Module keys from a list (its items) or an object (its keys); nothing from anything else.
std::optional<QStringList> moduleKeys(const bj::value *v)
{
    // Unlike the dashboard's permission reading, an object gives every key whatever its value, and
    // anything else gives nullopt rather than an empty list.
    if (v && v->is_array()) {
        QStringList keys;
        for (const auto &item : v->get_array())
            keys << textForm(item);
        return keys;
    }
    if (v && v->is_object()) {
        QStringList keys;
        for (const auto &kv : v->get_object())
            keys << toQString(kv.key());
        return keys;
    }
    return std::nullopt;
}

// Write-only: the closing step fills the member, and this only writes it back under `key`.
template <class R>
Field<R> writeText(const char *key, Text R::*m)
{
    return writeOnly<R>(key, [key, m](const R &r, bj::object &o) { o[key] = textValue(r.*m); });
}
} // namespace

const Schema<LoginData> &LoginData::schema()
{
    static const Schema<LoginData> s{
        Discipline::Lenient,
        {text("token", &LoginData::token), writeText("id", &LoginData::id),
         writeText("company_name", &LoginData::companyName), text("first_name", &LoginData::firstName),
         text("last_name", &LoginData::lastName), writeText("type", &LoginData::type),
         text("address", &LoginData::address), text("email", &LoginData::email),
         custom<LoginData>(
             "user_type",
             [](LoginData &r, const bj::value *v, Discipline) {
                 // An absent or null user_type counts as "client".
                 r.userType = textOrNull(v).value_or(QStringLiteral("client"));
             },
             [](const LoginData &r, bj::object &o) { o["user_type"] = fromQString(r.userType); }),
         text("role_title", &LoginData::roleTitle), trueOrOne("is_admin", &LoginData::isAdmin),
         trueOrOne("is_super_admin", &LoginData::isSuperAdmin), text("tenant_slug", &LoginData::tenantSlug),
         writeOnly<LoginData>("modules",
                              [](const LoginData &r, bj::object &o) {
                                  // nullopt is written as JSON null, which differs from an empty
                                  // array.
                                  if (!r._modules) {
                                      o["modules"] = nullptr;
                                      return;
                                  }
                                  bj::array a;
                                  for (const QString &m : *r._modules)
                                      a.push_back(bj::value(fromQString(m)));
                                  o["modules"] = std::move(a);
                              })},
        [](LoginData &r, const bj::object &o, Discipline) {
            const bj::value *id = at(o, "id");
            // A null id also falls back to client_id.
            r.id = (id && !id->is_null()) ? textOrNull(id) : textOrNull(at(o, "client_id"));
            const bj::value *company = at(o, "company");
            const bj::value *companyName = at(o, "company_name");
            // A non-null company_name wins, whatever its type; otherwise the company object's
            // company_name is used, and with neither the name is left untouched.
            if (companyName && !companyName->is_null())
                r.companyName = textForm(*companyName);
            else if (company && company->is_object())
                r.companyName = textOrNull(company->get_object().if_contains("company_name"));
            const bj::value *type = at(o, "type");
            r.type = (type && !type->is_null()) ? textOrNull(type) : textOrNull(at(o, "role_title"));
            if (const bj::value *p = at(o, "permissions"); p && !p->is_null())
                r.permissions = *p;
            const bj::value *modules = at(o, "modules");
            // Modules come from a non-null "modules" when present, otherwise from permissions: no
            // modules and {"a":1,"b":0} give ["a","b"].
            r._modules = moduleKeys((modules && !modules->is_null()) ? modules : at(o, "permissions"));
            // Company and fbr are kept only when they are JSON objects; any other type leaves them
            // unset.
            if (company && company->is_object())
                r.company = company->get_object();
            if (const bj::value *fbr = at(o, "fbr"); fbr && fbr->is_object())
                r.fbr = fbr->get_object();
        }};
    return s;
}

const Schema<LoginModel> &LoginModel::schema()
{
    static const Schema<LoginModel> s{Discipline::Lenient,
                                      {trueOnly("success", &LoginModel::success), text("message", &LoginModel::message),
                                       record("data", &LoginModel::data)}};
    return s;
}
