// The shop counter of the demo organisation: its catalogue of a few hundred products (a few out
// of stock, one oversold) looked up by barcode or title, and the cash sale that bills a cart,
// takes the sold units off the stock and, for an FBR-registered tenant, answers the fiscal
// number and its QR code.

#include "../modules.h"
#include "crm_data.h"

#include <boost/json.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace devserver {

namespace {

// Product ids run on from 1001 in one sequence across every pack and product.
constexpr int kFirstId = 1001;
// Counter invoices are numbered 7001 plus the count of sales already recorded.
constexpr int kFirstInvoice = 7001;
// Amounts are checked exactly in ten-thousandths.
constexpr int kScale = 4;
constexpr long long kMaxTotal = 1000000000000000LL; // 1e11 rupees in ten-thousandths

std::string lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 127 valid for std::tolower.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// EAN-13 of the demo shop: the country prefix 896, the shop's number and the item's.
std::string barcode(int item)
{
    char digits[24];
    // "8961180" plus a five-digit item number makes the first 12 digits.
    std::snprintf(digits, sizeof digits, "8961180%05d", item);
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
    return std::string(digits) + char('0' + (10 - sum % 10) % 10);
}

// A decimal text ("399.5", "-2", "0.30") in ten-thousandths, or nothing when it is not one or
// is finer than that.
std::optional<long long> scaled(const std::string &text)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    long long whole = 0;
    bool digits = false;
    // A leading '-' is accepted but a '+' and whitespace are not. The guard above 1e11 stops the
    // whole part before value can overflow.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, digits = true) {
        if (whole > 100000000000LL)
            return std::nullopt;
        whole = whole * 10 + (text[i] - '0');
    }
    long long fraction = 0;
    int places = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, digits = true) {
            if (++places > kScale)
                return std::nullopt;
            fraction = fraction * 10 + (text[i] - '0');
        }
    }
    // A text with no digit on either side of the point is refused, so "", "-" and "." fail. ".5"
    // and "5." both pass.
    if (!digits || i != text.size())
        return std::nullopt;
    // The fraction is padded to four places, so "399.5" becomes 399 * 10000 + 5000 = 3995000.
    for (; places < kScale; ++places)
        fraction *= 10;
    const long long value = whole * 10000 + fraction;
    return negative ? -value : value;
}

std::optional<long long> scaledNumber(const bj::value &v)
{
    if (v.is_int64())
        return v.get_int64() * 10000;
    if (v.is_double()) {
        char buf[64];
        // Fixed notation writes the shortest text that round-trips. A double such as 0.1 reads as
        // 1000, while one needing more than four decimals is refused by scaled.
        const auto res = std::to_chars(buf, buf + sizeof buf, v.get_double(), std::chars_format::fixed);
        return scaled(std::string(buf, res.ptr));
    }
    return std::nullopt;
}

// Ten-thousandths as the server writes money: "399.50".
std::string moneyOf(long long tenThousandths)
{
    // Ten-thousandths are rounded half away from zero to paisa. 3995000 gives 39950 ("399.50"),
    // 12345 gives 123 and 12350 gives 124.
    return crm::money((tenThousandths + (tenThousandths >= 0 ? 50 : -50)) / 100);
}

// A JSON number: whole values as integers.
bj::value numberOf(long long tenThousandths)
{
    // 30000 becomes the integer 3 and 25000 becomes the double 2.5.
    if (tenThousandths % 10000 == 0)
        return tenThousandths / 10000;
    return double(tenThousandths) / 10000.0;
}

bool mayUseCounter(const User &user)
{
    if (!crm::isStaff(user))
        return false;
    // The counter needs both staff status and a modules array that holds "pos" or "all". Any other
    // shape of modules refuses access.
    const bj::value &modules = user.record.at("modules");
    if (!modules.is_array())
        return false;
    for (const auto &m : modules.as_array())
        if (m.is_string() && (m.as_string() == "pos" || m.as_string() == "all"))
            return true;
    return false;
}

void seed(Data &data)
{
    const bj::value shop = fixture("pos_catalogue.json");
    bj::array items;
    int id = kFirstId;
    for (const auto &pack : shop.at("packs").as_array()) {
        const long long factor = pack.at("factor").as_int64();
        for (const auto &product : shop.at("products").as_array()) {
            const auto &p = product.as_object();
            // n counts from 0 pack by pack, so products repeat in the same order within each pack.
            const int n = id - kFirstId;
            // A pack's rate is the product's paisa rate times the pack factor.
            const long long rate = crm::paisaOf(std::string(p.at("rate").as_string())) * factor;
            // Most products in stock; every seventeenth sold out, one oversold; loose weights
            // carry fractions.
            bj::value stock;
            // 40 % 17 is 6, so the oversold item is not also one of the sold-out ones. Loose
            // kilograms get stocks from 4.5 to 163.5. Other singles get 1 to 220 units and larger
            // packs 1 to 40.
            if (n % 17 == 5)
                stock = 0;
            else if (n == 40)
                stock = -2;
            else if (factor == 1 && p.at("unit").as_string() == "kg")
                stock = double((n * 37) % 160 + 4) + 0.5;
            else
                stock = (n * 53) % (factor == 1 ? 220 : 40) + 1;
            items.push_back(bj::object{
                {"id", id},
                {"title", std::string(p.at("title").as_string()) + std::string(pack.at("suffix").as_string())},
                {"barcode", barcode(n + 1)},
                {"rate", crm::money(rate)},
                {"unit_type", pack.as_object().contains("unit") ? pack.at("unit") : p.at("unit")},
                {"stock_quantity", stock},
                {"category", p.at("category")},
            });
            ++id;
        }
    }
    data.collections["pos_items"] = std::move(items);
    // Sales start empty on each seed, and the invoice numbering counts from this array.
    data.collections["pos_sales"] = bj::array();
}

// Reads the sale's body; the reason it is refused, or "" and the cart's total.
std::string readSale(const Request &req, Data &d, long long &subtotal, bj::array &lines)
{
    // client_id only has to read as a decimal amount. It is not looked up, so "0" or "1.5" passes.
    if (!scaled(req.field("client_id")))
        return "A customer (client_id) is required.";
    bj::value items;
    boost::system::error_code ec;
    // The cart arrives as JSON text inside a single form field.
    items = bj::parse(req.field("items"), ec);
    if (ec || !items.is_array() || items.as_array().empty())
        return "The cart (items) must be a non-empty JSON list.";
    const auto &catalogue = d.collections["pos_items"].as_array();
    subtotal = 0;
    for (const auto &entry : items.as_array()) {
        if (!entry.is_object())
            return "Every cart line must be an object.";
        const auto &line = entry.as_object();
        const bj::value *itemId = line.if_contains("item_id");
        const bj::value *title = line.if_contains("title");
        const bj::value *quantity = line.if_contains("quantity");
        const bj::value *rate = line.if_contains("rate");
        const bj::value *unit = line.if_contains("unit_type");
        if (!itemId || !itemId->is_int64() || !title || !title->is_string() || !quantity || !rate || !unit ||
            !unit->is_string())
            return "A cart line needs item_id (integer), title, quantity, rate and unit_type.";
        // Quantity and rate must be JSON numbers; numeric strings are refused. A rate of 0 is
        // accepted.
        const auto q = scaledNumber(*quantity);
        const auto r = scaledNumber(*rate);
        if (!q || *q <= 0 || !r || *r < 0)
            return "A cart line needs a positive quantity and a rate.";
        const auto known = std::find_if(catalogue.begin(), catalogue.end(),
                                        [&](const bj::value &p) { return p.at("id") == *itemId; });
        if (known == catalogue.end())
            return "Unknown product " + std::to_string(itemId->as_int64()) + ".";
        // Ten-thousandths times ten-thousandths, back to ten-thousandths; no total the shop
        // could bill comes near the limit.
        const __int128 lineTotal = static_cast<__int128>(*q) * *r / 10000;
        // Comparing against the room left keeps the subtotal at or below kMaxTotal without
        // overflowing.
        if (lineTotal > kMaxTotal - subtotal)
            return "The cart's total is beyond what the counter bills.";
        subtotal += static_cast<long long>(lineTotal);
        // The line is kept as sent, so the cart's own rate is the one billed.
        lines.push_back(line);
    }
    // The payment method is checked only after the whole cart has passed.
    if (req.field("payment_method") != "cash")
        return "Only cash sales are taken at the counter.";
    return {};
}

} // namespace

void registerPosRoutes(Routes &routes, Data &data)
{
    seed(data);

    routes.get("pos/items", [](const Request &req, Data &d) {
        if (!mayUseCounter(*req.user))
            return Reply::failure("You do not have access to the point of sale.", 403);
        const auto q = req.query.find("q");
        const std::string query = q == req.query.end() ? std::string() : lower(q->second);
        bj::array rows;
        for (const auto &p : d.collections["pos_items"].as_array()) {
            const std::string title = lower(std::string(p.at("title").as_string()));
            if (query.empty() || title.find(query) != std::string::npos ||
                std::string(p.at("barcode").as_string()).find(query) != std::string::npos)
                rows.push_back(p);
        }
        return crm::list("POS items", std::move(rows));
    });

    routes.post("pos/checkout", [](const Request &req, Data &d) {
        if (!mayUseCounter(*req.user))
            return Reply::failure("You do not have access to the point of sale.", 403);
        long long subtotal = 0;
        bj::array lines;
        if (const std::string refused = readSale(req, d, subtotal, lines); !refused.empty())
            return Reply::failure(refused, 422);
        // These fields are read only once the cart is accepted, so a cart refusal takes
        // precedence.
        const auto discount = scaled(req.field("discount_amount"));
        const auto paid = scaled(req.field("amount_paid"));
        const auto cash = scaled(req.field("cash_tendered"));
        if (!discount || !paid || !cash || *discount < 0)
            return Reply::failure("discount_amount, amount_paid and cash_tendered must be decimal amounts.", 422);
        // A discount larger than the subtotal leaves nothing due rather than a negative amount.
        const long long due = std::max(0LL, subtotal - *discount);
        // The paid amount must match exactly in ten-thousandths. With a subtotal of 9987500 and a
        // discount of 87.5, amount_paid must be "990". Cash of "1000" then returns a change of 10.
        if (*paid != due)
            return Reply::failure("The amount paid " + moneyOf(*paid) + " does not match the cart's total " +
                                      moneyOf(due) + ".",
                                  422);
        if (*cash < due)
            return Reply::failure("The cash tendered is less than the amount due.", 422);

        // Billed: the units leave the shelf.
        auto &catalogue = d.collections["pos_items"].as_array();
        // Each cart line deducts its quantity from every catalogue entry with its id. The same
        // item sent twice is deducted twice, and stock may go below zero.
        for (const auto &line : lines) {
            for (auto &p : catalogue) {
                if (p.at("id") != line.at("item_id"))
                    continue;
                const long long stock = scaledNumber(p.at("stock_quantity")).value_or(0);
                p.as_object()["stock_quantity"] = numberOf(stock - scaledNumber(line.at("quantity")).value_or(0));
            }
        }
        auto &sales = d.collections["pos_sales"].as_array();
        // Sales are only ever appended, so this yields 7001, 7002 and so on.
        const int invoiceId = kFirstInvoice + int(sales.size());
        char display[32];
        std::snprintf(display, sizeof display, "INV-POS-%05d", invoiceId);
        bj::object sale{
            {"invoice_id", invoiceId},
            {"display_id", display},
            {"amount_paid", moneyOf(due)},
            {"change_return", numberOf(*cash - due)},
        };
        const bj::value &fbr = d.collections["fbr"];
        // The fiscal number is added only when the fbr record is an object whose enabled is
        // exactly true.
        if (fbr.is_object() && fbr.at("enabled") == true) {
            std::string posId(fbr.at("pos_id").as_string());
            posId.erase(std::remove_if(posId.begin(), posId.end(), [](char c) { return !std::isdigit((unsigned char)c); }),
                        posId.end());
            std::string stamp = crm::now();
            stamp.erase(std::remove_if(stamp.begin(), stamp.end(), [](char c) { return !std::isdigit((unsigned char)c); }),
                        stamp.end());
            char usin[64];
            // The number is the digits of pos_id, then the digits of crm::now() without the first
            // two, then the last four digits of the invoice id. Invoices 7001 and 17001 both end
            // in "7001".
            std::snprintf(usin, sizeof usin, "%s%s%04d", posId.c_str(), stamp.substr(2).c_str(), invoiceId % 10000);
            sale["fbr_invoice_number"] = usin;
            sale["thermal_slip"] = bj::object{{"fbr", bj::object{{"usin", usin}, {"qr_svg", crm::qrSvg(usin)}}}};
        }
        // The stored copy adds the cart lines, the cashier and the time. The reply carries only
        // the sale without them.
        bj::object stored = sale;
        stored["items"] = lines;
        stored["cashier_id"] = req.user->id;
        stored["created_at"] = crm::now();
        sales.push_back(std::move(stored));
        return Reply::json({{"success", true}, {"message", "Sale completed."}, {"data", sale}});
    });
}

} // namespace devserver
