#pragma once
// The modules of the local workspace server. Each adds its routes and seeds its data; add a
// new module's function here and in modules.cpp.

#include "server.h"

namespace devserver {

void registerAllRoutes(Routes &routes, Data &data);

void registerSessionRoutes(Routes &routes, Data &data);
void registerRegistrationRoutes(Routes &routes, Data &data);
// Seeds data.collections["projects"], which the dashboard also lists.
void registerProjectRoutes(Routes &routes, Data &data);
// Seeds the tasks of the projects (data.collections["tasks"]).
void registerTaskRoutes(Routes &routes, Data &data);
// Seeds the invoices and the payments made on them.
void registerInvoiceRoutes(Routes &routes, Data &data);
void registerPaymentRoutes(Routes &routes, Data &data);
void registerContractRoutes(Routes &routes, Data &data);
void registerEstimateRoutes(Routes &routes, Data &data);
void registerProposalRoutes(Routes &routes, Data &data);
void registerTicketRoutes(Routes &routes, Data &data);
// The back office: party ledgers, store orders, procurement, attendance and expenses.
void registerKhataRoutes(Routes &routes, Data &data);
void registerOrderRoutes(Routes &routes, Data &data);
void registerProcurementRoutes(Routes &routes, Data &data);
void registerAttendanceRoutes(Routes &routes, Data &data);
void registerExpenseRoutes(Routes &routes, Data &data);
// The pictures attached to ticket comments ("/files/timeline_files/<name>").
void registerFileRoutes(Routes &routes, Data &data);
// The AI assistant: reads the invoices, payments and the point-of-sale catalogue when asked.
void registerVynRoutes(Routes &routes, Data &data);
// The releases of "What's New".
void registerChangelogRoutes(Routes &routes, Data &data);
// Seeds the counter's catalogue (data.collections["pos_items"]) and keeps its sales.
void registerPosRoutes(Routes &routes, Data &data);

} // namespace devserver
