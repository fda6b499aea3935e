/*
 * Registers each module of the local server against one shared Routes table and one Data store by
 * calling every module's function once, in a fixed sequence. Session and registration come first;
 * the later sequence is kept because some modules seed records that refer to records an earlier
 * one seeded.
 */
#include "modules.h"

namespace devserver {

void registerAllRoutes(Routes &routes, Data &data)
{
    registerSessionRoutes(routes, data);
    registerRegistrationRoutes(routes, data);
    // In this order: tasks and invoices belong to the projects, payments to the invoices.
    registerProjectRoutes(routes, data);
    registerTaskRoutes(routes, data);
    registerInvoiceRoutes(routes, data);
    registerPaymentRoutes(routes, data);
    registerContractRoutes(routes, data);
    registerEstimateRoutes(routes, data);
    registerProposalRoutes(routes, data);
    registerTicketRoutes(routes, data);
    registerKhataRoutes(routes, data);
    registerOrderRoutes(routes, data);
    registerProcurementRoutes(routes, data);
    registerAttendanceRoutes(routes, data);
    registerExpenseRoutes(routes, data);
    registerFileRoutes(routes, data);
    registerVynRoutes(routes, data);
    registerChangelogRoutes(routes, data);
    registerPosRoutes(routes, data);
}

} // namespace devserver
