// The payments received on the demo invoices (kept by the invoice module), as strict records.

#include "../modules.h"
#include "crm_data.h"

namespace devserver {

void registerPaymentRoutes(Routes &routes, Data &)
{
    crm::serveRecords(routes, "payments", "Payments", "Payment");
}

} // namespace devserver
