// Procurement of the demo shop: its suppliers and the purchase orders raised to them. New
// suppliers and orders are kept while the server runs; an order's total is the exact sum of
// quantity times rate over its items.

#include "../modules.h"
#include "crm_data.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace devserver {

namespace {

// A JSON number or numeric text as an exact count of 1/10000 (quantities and rates have at
// most four decimals here); none when it is not a finite number.
std::optional<long long> tenThousandths(const bj::value &v)
{
    // Strings, integers and finite doubles are all read through the same decimal text.
    std::string text;
    if (v.is_string()) {
        text = std::string(v.as_string());
    } else if (v.is_int64()) {
        text = std::to_string(v.as_int64());
    } else if (v.is_double() && std::isfinite(v.as_double())) {
        char buf[64];
        const auto end = std::to_chars(buf, buf + sizeof buf, v.as_double(), std::chars_format::fixed).ptr;
        text.assign(buf, end);
    } else {
        return std::nullopt;
    }
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.erase(0, 1);
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // The whole part is required and limited to 12 digits, so values stay within long long. ".5",
    // "1e3" and "+5" are refused, while "5." reads as 50000.
    if (whole.empty() || whole.size() > 12 || whole.find_first_not_of("0123456789") != std::string::npos ||
        fraction.find_first_not_of("0123456789") != std::string::npos || fraction.size() > 4)
        return std::nullopt;
    // The fraction is padded to four digits, so "12.5" becomes 12 * 10000 + 5000 = 125000.
    fraction.resize(4, '0');
    const long long value = std::stoll(whole) * 10000 + std::stoll(fraction);
    return negative ? -value : value;
}

std::string supplierName(Data &d, long long id)
{
    // The search is linear. An empty name doubles as "not found", so a supplier whose company name
    // is empty reads as invalid.
    for (const auto &s : d.collections["suppliers"].as_array())
        if (s.at("id").as_int64() == id)
            return std::string(s.at("company_name").as_string());
    return {};
}

} // namespace

void registerProcurementRoutes(Routes &routes, Data &data)
{
    const bj::value bases = fixture("backoffice.json");
    // The fixture's suppliers become the live collection that the POST route appends to.
    data.collections["suppliers"] = bases.at("suppliers");
    const auto &items = bases.at("po_items").as_array();
    const auto &statuses = bases.at("po_statuses").as_array();
    const auto &suppliers = bases.at("suppliers").as_array();
    bj::array orders;
    // Ids run from 12 down to 1, so the list is newest first. po_date runs from -3 for id 12 to
    // -36 for id 1.
    for (int i = 12; i >= 1; --i) {
        const auto &item = items[size_t(i) % items.size()].as_object();
        const auto &supplier = suppliers[size_t(i) % suppliers.size()].as_object();
        // The quantity is read with std::stoll, so only its leading whole part counts. The total
        // is that count times the paisa rate.
        const long long total = std::stoll(std::string(item.at("quantity").as_string())) *
                                crm::paisaOf(std::string(item.at("rate").as_string()));
        bj::object po{{"id", i},
                      {"supplier_id", supplier.at("id")},
                      {"supplier_name", supplier.at("company_name")},
                      {"po_date", crm::date(-3 * (13 - i))},
                      {"status", statuses[size_t(i) % statuses.size()]},
                      {"note", ""},
                      {"items", bj::array{item}},
                      {"total", crm::money(total)}};
        // One old order lost its supplier's name; the list still shows it.
        if (i == 2)
            po.erase("supplier_name");
        orders.push_back(std::move(po));
    }
    data.collections["purchase_orders"] = std::move(orders);

    // Neither supplier route checks the user.
    routes.get("procurement/suppliers", [](const Request &, Data &d) {
        return crm::list("Suppliers", d.collections["suppliers"].as_array());
    });
    routes.post("procurement/suppliers", [](const Request &req, Data &d) {
        const std::string name = req.field("company_name");
        if (name.empty())
            return Reply::failure("The company name field is required.", 422);
        bj::array &rows = d.collections["suppliers"].as_array();
        // nextId's text is converted so that new ids are JSON integers like the seeded ones.
        bj::object supplier{{"id", std::stoll(crm::nextId(rows))},
                            {"company_name", name},
                            {"phone", req.field("phone")},
                            {"vat_number", req.field("vat_number")},
                            {"city", req.field("city")},
                            {"address", req.field("address")}};
        rows.push_back(supplier);
        return Reply::json({{"success", true}, {"message", "Supplier added."}, {"data", supplier}}, 201);
    });

    routes.get("procurement/purchase_orders", [](const Request &, Data &d) {
        bj::array rows;
        for (const auto &po : d.collections["purchase_orders"].as_array())
            rows.push_back(crm::without(po.as_object(), {"items", "note"}));
        return crm::list("Purchase orders", std::move(rows));
    });
    routes.post("procurement/purchase_orders", [](const Request &req, Data &d) {
        long long supplierId = 0;
        try {
            // An unreadable supplier_id stays 0 and is refused unless a supplier has id 0.
            supplierId = std::stoll(req.field("supplier_id"));
        } catch (const std::exception &) {
        }
        const std::string supplier = supplierName(d, supplierId);
        if (supplier.empty())
            return Reply::failure("The selected supplier is invalid.", 422);
        boost::system::error_code ec;
        bj::value items = bj::parse(req.field("items"), ec);
        if (ec || !items.is_array() || items.as_array().empty())
            return Reply::failure("The items field must be a list of items.", 422);
        long long total = 0; // 1/10000 of the currency times 1/10000 of a unit, reduced below
        for (const auto &item : items.as_array()) {
            const bj::object *o = item.if_object();
            // A cart entry that is not an object yields no quantity and no rate, so it fails the
            // check below.
            const auto amountOf = [o](const char *key) -> std::optional<long long> {
                const bj::value *v = o ? o->if_contains(key) : nullptr;
                return v ? tenThousandths(*v) : std::nullopt;
            };
            // An absent or unreadable figure fails the check below.
            const long long quantity = amountOf("quantity").value_or(0);
            const long long rate = amountOf("rate").value_or(-1);
            if (quantity <= 0 || rate < 0)
                return Reply::failure("Every item needs a quantity above 0 and a rate of 0 or more.", 422);
            // To paisa, halves up: (q/10^4) * (r/10^4) * 100.
            const __int128 product = __int128(quantity) * __int128(rate);
            // The product is in 1e-8 of the currency, so 1e6 of it make a paisa, and adding 500000
            // rounds halves up. 2.5 at 123.45 is 25000 * 1234500 = 30862500000, which gives 30863
            // paisa (308.63). Each item is rounded before summing.
            total += (long long)((product + 500000) / 1000000);
        }
        bj::array &rows = d.collections["purchase_orders"].as_array();
        // po_date is stored as sent, and every new order starts as a draft.
        bj::object po{{"id", std::stoll(crm::nextId(rows))},
                      {"supplier_id", supplierId},
                      {"supplier_name", supplier},
                      {"po_date", req.field("po_date")},
                      {"status", "draft"},
                      {"note", req.field("note")},
                      {"items", std::move(items)},
                      {"total", crm::money(total)}};
        // Inserting at the front keeps the list newest first, like the seeded orders.
        rows.insert(rows.begin(), po);
        return Reply::json({{"success", true}, {"message", "Purchase order created."}, {"data", po}}, 201);
    });
}

} // namespace devserver
