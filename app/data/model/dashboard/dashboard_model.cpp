/*
 * Reads and writes the dashboard reply through three schemas that nest by record fields:
 * DashboardModel holds DashboardData, which holds the widget counters and the client record. Each
 * schema is built on first call into a function-local static and then reused. The four widget
 * counters all go through `counter`, which turns whatever JSON value arrives into whole-number
 * text. On writing, a counter that parses as a 64-bit integer goes out as a JSON number and any
 * longer one as a string. DashboardData's closing step sets user type, role title, permissions and
 * modules, and its fallbacks rely on `client` having already been read.
 */
#include "data/model/dashboard/dashboard_model.h"

#include "tk/decimal.h"

#include <QRegularExpression>

using namespace tk::json;

namespace {

// Whether `text` is a number as JSON writes one: a sign, digits, a fraction, an exponent.
bool isNumberText(const QString &text)
{
    // Static, so the pattern is compiled once; the anchors make it match the whole text, and
    // leading zeros are refused: "007" fails while "0", "-1.5" and "2E+9" pass.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

} // namespace

// Order of tries: absent or null gives "0"; text that tk::Decimal parses gives its rounded whole
// number ("12.4" gives "12"); text that Decimal rejects but that still has JSON number form is
// kept as written; anything else, such as "abc", gives "0".
QString WidgetsData::counter(const bj::value *value)
{
    if (!value || value->is_null())
        return QStringLiteral("0");
    const QString text = textForm(*value);
    if (const auto number = tk::Decimal::parse(text))
        return number->rounded().toString();
    // Reached only when Decimal could not parse the text, so a number too long for it keeps its
    // digits instead of being zeroed.
    return isNumberText(text) ? text : QStringLiteral("0");
}

const Schema<WidgetsData> &WidgetsData::schema()
{
    // Pairs one JSON key with one QString member through the pointer `m`, so all four counters
    // share the same reader and writer.
    auto counterField = [](const char *key, QString WidgetsData::*m) {
        return custom<WidgetsData>(
            key, [m](WidgetsData &r, const bj::value *v, Discipline) { r.*m = counter(v); },
            [key, m](const WidgetsData &r, bj::object &o) {
                bool whole = false;
                // The ok flag decides the JSON type written: "1501" is written as the number 1501,
                // while a 40-digit figure overflows qint64, leaves `whole` false and is written as
                // a string.
                const qint64 n = (r.*m).toLongLong(&whole);
                o[key] = whole ? bj::value(std::int64_t(n)) : bj::value(fromQString(r.*m));
            });
    };
    static const Schema<WidgetsData> s{Discipline::Lenient,
                                       {counterField("project_count", &WidgetsData::projectCount),
                                        counterField("total_invoiced", &WidgetsData::totalInvoiced),
                                        counterField("payments", &WidgetsData::payments),
                                        counterField("due", &WidgetsData::due)}};
    return s;
}

namespace {
// Writes each entry as a JSON string, keeping the list's order; an empty list gives [].
bj::array textArray(const QStringList &list)
{
    bj::array a;
    for (const QString &s : list)
        a.push_back(bj::value(fromQString(s)));
    return a;
}

// A list gives its items; an object the keys whose value grants something (not null, not the
// text "no", not false — 0 and "0" still count).
QStringList permissionKeys(const bj::value *v)
{
    QStringList keys;
    if (v && v->is_array()) {
        for (const auto &item : v->get_array())
            keys << textForm(item);
    } else if (v && v->is_object()) {
        for (const auto &kv : v->get_object()) {
            const bj::value &value = kv.value();
            // Only these three values are skipped: {"a":true,"b":"no","c":0,"d":null} gives a and
            // c. A value that is neither an array nor an object gives an empty list.
            if (value.is_null() || (value.is_string() && value.get_string() == "no") ||
                (value.is_bool() && !value.get_bool()))
                continue;
            keys << toQString(kv.key());
        }
    }
    return keys;
}
} // namespace

const Schema<DashboardData> &DashboardData::schema()
{
    // The writer's order; the reader's order matters only where one key falls back on another,
    // which `complete` takes care of.
    static const Schema<DashboardData> s{
        Discipline::Lenient,
        {record("widgets", &DashboardData::widgets), record("client", &DashboardData::client),
         writeOnly<DashboardData>("permissions",
                                  [](const DashboardData &r, bj::object &o) { o["permissions"] = textArray(r.permissions); }),
         writeOnly<DashboardData>("modules",
                                  [](const DashboardData &r, bj::object &o) { o["modules"] = textArray(r.modules); }),
         writeOnly<DashboardData>("user_type",
                                  [](const DashboardData &r, bj::object &o) { o["user_type"] = textValue(r.userType); }),
         writeOnly<DashboardData>("role_title",
                                  [](const DashboardData &r, bj::object &o) { o["role_title"] = textValue(r.roleTitle); }),
         text("tenant_slug", &DashboardData::tenantSlug), trueOrOne("fbr_enabled", &DashboardData::fbrEnabled),
         listAlways("projects", &DashboardData::projects)},
        [](DashboardData &r, const bj::object &o, Discipline) {
            // The reply's own user_type wins; when it gives none, the client record's value is
            // used, and with no client record the field stays empty.
            r.userType = textOrNull(o.if_contains("user_type"));
            if (!r.userType)
                r.userType = r.client ? r.client->userType : std::nullopt;
            r.roleTitle = textOrNull(o.if_contains("role_title"));
            if (!r.roleTitle && r.client)
                r.roleTitle = r.client->roleTitle;
            // The four write-only fields above are read here and not by the field list, because
            // each one either falls back on another key or reshapes its value.
            r.permissions = permissionKeys(o.if_contains("permissions"));
            const bj::value *modules = o.if_contains("modules");
            if (modules && modules->is_array()) {
                // Cleared first so the items replace, rather than add to, anything the record
                // already held.
                r.modules.clear();
                for (const auto &item : modules->get_array())
                    r.modules << textForm(item);
            } else {
                // With no modules array, the permission keys stand in, so an object of grants
                // yields both lists.
                r.modules = r.permissions;
            }
        }};
    return s;
}

const Schema<DashboardModel> &DashboardModel::schema()
{
    static const Schema<DashboardModel> s{Discipline::Lenient,
                                          {trueOnly("success", &DashboardModel::success),
                                           text("message", &DashboardModel::message),
                                           record("data", &DashboardModel::data)}};
    return s;
}
