/*
 * Shared helpers for the record route modules, built around one fixture parsed on first use that
 * supplies clients, staff, the catalogue, payment methods and the demo's own "today". Seeding
 * modules call client, withKeys, lineItems, date, money and taxOf while they register, and store
 * finished records in Data::collections. serveRecords later reads those collections on each
 * request and filters them with visibleTo, so staff see every row and a client user only rows
 * whose client_id matches its own. In a large organisation, largeRows repeats the visible rows up
 * to a fixed count under ids from largeIdBase on, and largeRow maps such an id back to the row it
 * repeats.
 */
#include "crm_data.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <qrencode.h>
#include <sstream>
#include <stdexcept>

namespace devserver::crm {

const bj::object &bases()
{
    // The function-local static is parsed once, on the first call, and lives for the rest of the
    // program, so every caller shares the same object and the returned reference stays valid.
    static const bj::object crm = fixture("crm.json").as_object();
    return crm;
}

const bj::object &client(const std::string &clientId)
{
    for (const auto &c : bases().at("clients").as_array())
        if (c.at("id").as_string() == clientId)
            return c.as_object();
    // Seeding code calls this with client ids from fixed tables, so an id missing from the fixture
    // stops registration with this exception.
    throw std::runtime_error("no demo client " + clientId);
}

std::string staffName(const std::string &userId)
{
    // Staff are searched before client contacts, so an id present in both lists resolves to the
    // staff name; an unknown id gets the generic label.
    for (const auto &s : bases().at("staff").as_array())
        if (s.at("id").as_string() == userId)
            return std::string(s.at("name").as_string());
    for (const auto &c : bases().at("clients").as_array())
        if (c.at("contact_id").as_string() == userId)
            return std::string(c.at("contact").as_string());
    return "Workspace user";
}

bool isStaff(const User &user)
{
    // Any user_type other than "client" counts as staff.
    return user.record.at("client").at("user_type").as_string() != "client";
}

std::string clientIdOf(const User &user)
{
    return std::string(user.record.at("client").at("id").as_string());
}

std::string displayName(const User &user)
{
    const auto &c = user.record.at("client").as_object();
    return std::string(c.at("first_name").as_string()) + " " + std::string(c.at("last_name").as_string());
}

bool visibleTo(const User &user, const bj::object &record)
{
    if (isStaff(user))
        return true;
    // A record with no client_id, or with a client_id that is not a string, is hidden from every
    // client user but still shown to staff.
    const bj::value *owner = record.if_contains("client_id");
    return owner && owner->is_string() && owner->as_string() == clientIdOf(user);
}

bj::array visibleRows(const User &user, const bj::array &rows, const std::vector<std::string> &withoutKeys)
{
    bj::array out;
    // Rows are copied and the listed keys are removed from each copy, so the stored collection
    // keeps its full records.
    for (const auto &row : rows)
        if (visibleTo(user, row.as_object()))
            out.push_back(without(row.as_object(), withoutKeys));
    return out;
}

bj::object *findById(bj::array &rows, const std::string &id)
{
    // Ids are compared as strings, so this expects each row's "id" to be a JSON string.
    for (auto &row : rows)
        if (row.as_object().at("id").as_string() == id)
            return &row.as_object();
    return nullptr;
}

std::string nextId(const bj::array &rows)
{
    long long highest = 0;
    for (const auto &row : rows) {
        const bj::value &id = row.at("id");
        // Text ids go through stoll and number ids through to_number, so a mix of both still
        // works; a text id that is not numeric makes stoll throw. With no rows, highest stays 0
        // and the result is "1".
        highest = std::max<long long>(highest, id.is_string() ? std::stoll(std::string(id.as_string())) : id.to_number<long long>());
    }
    return std::to_string(highest + 1);
}

bj::object withKeys(std::initializer_list<const char *> keys, const bj::object &values)
{
    // Key order follows `keys`, and keys in `values` that are not listed are dropped. For example,
    // a key such as "repeat_type" that is listed but has no value comes out as null.
    bj::object o;
    for (const char *key : keys) {
        const bj::value *v = values.if_contains(key);
        o[key] = v ? *v : bj::value(nullptr);
    }
    return o;
}

bj::object without(bj::object record, const std::vector<std::string> &keys)
{
    for (const std::string &key : keys)
        record.erase(key);
    return record;
}

namespace {
std::chrono::sys_days today()
{
    int y = 0, m = 0, d = 0;
    // The fixture's "today" is read as yyyy-MM-dd on every call, so every demo date counts from
    // that fixed day and not from the clock.
    std::sscanf(std::string(bases().at("today").as_string()).c_str(), "%d-%d-%d", &y, &m, &d);
    return std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{unsigned(m)}, std::chrono::day{unsigned(d)}};
}
} // namespace

std::string date(int days)
{
    // Arithmetic on sys_days carries over month and year ends, so adding 1 to the last day of a
    // month gives the first day of the next month.
    const std::chrono::year_month_day ymd{today() + std::chrono::days{days}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return buf;
}

std::string dateTime(int days, int minuteOfDay)
{
    char buf[16];
    // The leading space joins the time to the date. For example, minuteOfDay 615 gives "
    // 10:15:00".
    std::snprintf(buf, sizeof buf, " %02d:%02d:00", (minuteOfDay / 60) % 24, minuteOfDay % 60);
    return date(days) + buf;
}

std::string now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // Unlike date(), this reads the server's real clock in local time.
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

std::string money(long long paisa)
{
    // The sign is written separately so the remainder is never negative: -1250 gives "-12.50" and
    // 5 gives "0.05".
    const bool negative = paisa < 0;
    const long long magnitude = negative ? -paisa : paisa;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", negative ? "-" : "", magnitude / 100, magnitude % 100);
    return buf;
}

long long paisaOf(const std::string &amount)
{
    const auto point = amount.find('.');
    long long whole = std::stoll(amount.substr(0, point));
    long long fraction = 0;
    if (point != std::string::npos) {
        // Padding with "00" and keeping the first two digits turns "12.5" into 50 paisa, making
        // 1250 in all. Digits after the second decimal are dropped, so "1.999" gives 199. Text
        // with nothing before the point makes stoll throw.
        std::string digits = amount.substr(point + 1) + "00";
        fraction = std::stoll(digits.substr(0, 2));
    }
    // The fraction takes the sign of the whole part: "-3.25" gives -325.
    return whole * 100 + (whole < 0 ? -fraction : fraction);
}

Reply list(const std::string &message, bj::array rows)
{
    return Reply::json({{"success", true}, {"message", message}, {"data", std::move(rows)}});
}

Reply one(const std::string &message, bj::value record)
{
    return Reply::json({{"success", true}, {"message", message}, {"data", std::move(record)}});
}

Reply notFound(const std::string &what)
{
    return Reply::failure(what + " not found.", 404);
}

LineItems lineItems(int seed, int count, const std::string &ownerKey, const std::string &ownerId)
{
    const auto &catalogue = bases().at("catalogue").as_array();
    LineItems out;
    for (int k = 0; k < count; ++k) {
        // The same seed always picks the same catalogue entries. For example, seed 2 and k 1 take
        // entry 11 modulo the catalogue size, and quantities run from 1 to 6.
        const size_t entry = size_t(seed * 3 + k * 5) % catalogue.size();
        const auto &item = catalogue[entry].as_object();
        const long long quantity = 1 + (seed + k * 3) % 6;
        // The total is the exact product in paisa, so the subtotal is exact as well; money() only
        // formats it.
        const long long total = quantity * paisaOf(std::string(item.at("rate").as_string()));
        out.subtotal += total;
        bj::object line = withKeys({"id", "title", "description", "quantity", "unit_type", "rate", "total", "sort",
                                    "estimate_id", "item_id", "deleted", "currency_symbol", "created_by"},
                                   {{"id", std::to_string(seed * 10 + k + 1)},
                                    {"title", item.at("title")},
                                    {"description", ""},
                                    {"quantity", std::to_string(quantity)},
                                    {"unit_type", item.at("unit")},
                                    {"rate", item.at("rate")},
                                    {"total", money(total)},
                                    {"sort", std::to_string(k)},
                                    {"estimate_id", "0"},
                                    {"item_id", std::to_string(entry + 1)},
                                    {"deleted", "0"},
                                    {"currency_symbol", "Rs."},
                                    {"created_by", "1"}});
        // The owner key is set after withKeys, so "estimate_id" overwrites its "0". "invoice_id"
        // is added as a key of its own, and estimate_id stays "0".
        line[ownerKey] = ownerId;
        out.items.push_back(std::move(line));
    }
    return out;
}

long long taxOf(long long paisa, int percent)
{
    // Adding 50 before dividing rounds to the nearest paisa: 12345 at 16 gives 197570 / 100 =
    // 1975.
    return (paisa * percent + 50) / 100;
}

size_t largeCount(const Data &data, const std::string &collection)
{
    return collection == "invoices" ? data.largeInvoices : 2000;
}

bj::array largeRows(const bj::array &rows, size_t count, const std::function<void(bj::object &, size_t)> &relabel)
{
    bj::array out;
    // An empty input gives an empty list whatever `count` is. A `count` below rows.size()
    // truncates the list.
    if (rows.empty())
        return out;
    out.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        bj::object row = rows[k % rows.size()].as_object();
        // The first rows.size() rows keep their own ids. For example, with 3 rows and count 5, k 3
        // is row 0 as id "1000003" and k 4 is row 1 as id "1000004".
        if (k >= rows.size()) {
            row["id"] = std::to_string(largeIdBase + (long long)k);
            if (relabel)
                relabel(row, k);
        }
        out.push_back(std::move(row));
    }
    return out;
}

std::optional<bj::object> largeRow(const bj::array &rows, size_t count, const std::string &id,
                                   const std::function<void(bj::object &, size_t)> &relabel, std::string *seedId)
{
    const long long n = std::atoll(id.c_str());
    // The round trip through to_string rejects leading zeros, signs and other text. Only ids of
    // the repeats are accepted: the range is from largeIdBase plus the row count up to, but not
    // including, largeIdBase plus `count`.
    if (rows.empty() || std::to_string(n) != id || n < largeIdBase + (long long)rows.size() ||
        n >= largeIdBase + (long long)count)
        return std::nullopt;
    // This inverts largeRows: with 3 rows, "1000004" gives k 4, which is row 1, the same row the
    // list showed under that id.
    const size_t k = size_t(n - largeIdBase);
    bj::object row = rows[k % rows.size()].as_object();
    // The repeated row's own id is read before it is overwritten, so callers can look up data kept
    // under that id.
    if (seedId)
        *seedId = std::string(row.at("id").as_string());
    row["id"] = id;
    if (relabel)
        relabel(row, k);
    return row;
}

void serveRecords(Routes &routes, const std::string &collection, const std::string &listMessage,
                  const std::string &noun, std::vector<std::string> listWithout)
{
    routes.get(collection, [collection, listMessage, listWithout](const Request &req, Data &d) {
        // The user filter is applied before repeating, so a client user's large list repeats only
        // that client's rows.
        bj::array rows = visibleRows(*req.user, d.collections[collection].as_array(), listWithout);
        if (d.largeOrganisation)
            rows = largeRows(rows, largeCount(d, collection));
        return list(listMessage, std::move(rows));
    });
    routes.get(collection + R"(/(\d+))", [collection, noun](const Request &req, Data &d) {
        bj::array &rows = d.collections[collection].as_array();
        // The id is first looked up in the full collection, and visibility is checked afterwards.
        const bj::object *record = findById(rows, req.match[1]);
        if (!record && d.largeOrganisation) {
            const std::optional<bj::object> repeated =
                largeRow(visibleRows(*req.user, rows), largeCount(d, collection), req.match[1]);
            if (repeated)
                return one(noun + " details", *repeated);
        }
        // A missing record and a hidden one get the same 404.
        if (!record || !visibleTo(*req.user, *record))
            return notFound(noun);
        return one(noun + " details", *record);
    });
}

std::string qrSvg(const std::string &text)
{
    // Version 0 lets the library pick the smallest symbol that fits, at error-correction level M
    // in 8-bit mode. If encoding fails, the result is an empty string.
    QRcode *code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    const int quiet = 2;
    // The viewBox is measured in modules, with a quiet zone of 2 on every side: a 25-module code
    // gives a 29 by 29 box.
    const int size = code->width + 2 * quiet;
    std::ostringstream svg;
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 )" << size << ' ' << size
        << R"(" shape-rendering="crispEdges"><rect width=")" << size << R"(" height=")" << size
        << R"(" fill="#ffffff"/>)";
    // One rect per run of dark modules in a row keeps the document small.
    for (int y = 0; y < code->width; ++y) {
        int x = 0;
        while (x < code->width) {
            // In each module byte, bit 0 marks a dark module.
            if (!(code->data[y * code->width + x] & 1)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < code->width && (code->data[y * code->width + x] & 1))
                ++x;
            svg << R"(<rect x=")" << start + quiet << R"(" y=")" << y + quiet << R"(" width=")" << x - start
                << R"(" height="1" fill="#000000"/>)";
        }
    }
    svg << "</svg>";
    // The code is freed only after all its modules have been written.
    QRcode_free(code);
    return svg.str();
}

} // namespace devserver::crm
