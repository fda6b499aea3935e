// The store orders of the demo shop, newest first, each with its line items; the order value
// is the exact sum of the items' totals.

#include "../modules.h"
#include "crm_data.h"

namespace devserver {

namespace {

constexpr int kOrders = 40;
const char *const kClientCycle[] = {"31", "", "32", "33", "", "34", "35", "31", "36", "32"};

} // namespace

void registerOrderRoutes(Routes &routes, Data &data)
{
    const bj::value bases = fixture("backoffice.json");
    const auto &statuses = bases.at("order_statuses").as_array();
    bj::array orders;
    for (int i = kOrders; i >= 1; --i) {
        const std::string id = std::to_string(i);
        const std::string clientId = kClientCycle[size_t(i) % std::size(kClientCycle)];
        // One catalogue entry per line: seeds that draw different entries.
        crm::LineItems items;
        for (int k = 0; k < 1 + i % 4; ++k) {
            crm::LineItems line = crm::lineItems(i * 7 + k * 3, 1, "order_id", id);
            items.subtotal += line.subtotal;
            items.items.push_back(std::move(line.items.front()));
        }
        bj::object order{{"id", i},
                         {"display_id", "ORD-" + std::string(4 - std::min<size_t>(4, id.size()), '0') + id},
                         {"order_date", crm::date(i - kOrders - 1)},
                         {"client_id", clientId.empty() ? "0" : clientId},
                         {"order_value", crm::money(items.subtotal)},
                         {"status_title", statuses[size_t(i) % statuses.size()]}};
        // Walk-in orders name no party: some leave the key out, some send it empty.
        if (!clientId.empty())
            order["company_name"] = crm::client(clientId).at("company_name");
        else if (i % 2)
            order["company_name"] = "";
        order["items"] = std::move(items.items);
        orders.push_back(std::move(order));
    }
    data.collections["orders"] = std::move(orders);

    routes.get("orders", [](const Request &req, Data &d) {
        return crm::list("Orders", crm::visibleRows(*req.user, d.collections["orders"].as_array(), {"items"}));
    });
    routes.get(R"(orders/(\d+))", [](const Request &req, Data &d) {
        for (const auto &order : d.collections["orders"].as_array()) {
            if (std::to_string(order.at("id").as_int64()) != std::string(req.match[1]) ||
                !crm::visibleTo(*req.user, order.as_object()))
                continue;
            bj::object details = order.as_object();
            details["order_status_title"] = details.at("status_title");
            details.erase("status_title");
            return crm::one("Order details", std::move(details));
        }
        return crm::notFound("Order");
    });
}

} // namespace devserver
