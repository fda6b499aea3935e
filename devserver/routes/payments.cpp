// The payments received on the demo invoices (kept by the invoice module), as strict records.

#include "../modules.h"
#include "crm_data.h"

namespace devserver {

void registerPaymentRoutes(Routes &routes, Data &)
{
    routes.get("payments", [](const Request &req, Data &d) {
        return crm::list("Payments", crm::visibleRows(*req.user, d.collections["payments"].as_array()));
    });

    routes.get(R"(payments/(\d+))", [](const Request &req, Data &d) {
        const bj::object *payment = crm::findById(d.collections["payments"].as_array(), req.match[1]);
        if (!payment || !crm::visibleTo(*req.user, *payment))
            return crm::notFound("Payment");
        return crm::one("Payment details", *payment);
    });
}

} // namespace devserver
